// The car information screen's cells (page id 660): what its opener hands
// in, the content page shown and the handler to restore on leaving.
#pragma once

#include <cstdint>

constexpr uint32_t kInfoReturn = 0x800586e8;      // int16: screen code reopened on leaving
constexpr uint32_t kInfoMode = 0x800586ea;        // byte: 2 the car's own figures and the page box
constexpr uint32_t kInfoContent = 0x800586eb;     // byte: 0 specification sheet, 1 fitted parts
constexpr uint32_t kInfoCar = 0x800586ec;         // word: the GarageCarRecord shown
constexpr uint32_t kInfoParameters = 0x800586f0;  // word: its CarParameterBlock
constexpr uint32_t kInfoResults = 0x800586f4;     // word: its performance results
constexpr uint32_t kInfoSaved = 0x8008e99c;       // word: the handler to restore
constexpr uint32_t kInfoPageId = 660;
constexpr uint32_t kInfoHandler = 0x8001f70c;
constexpr uint32_t kInfoOwnFigures = 2;  // the mode of a garage car's figures

// The performance results: power, its engine speed, torque, its engine speed.
constexpr uint32_t kResultPower = 0, kResultPowerSpeed = 2;
constexpr uint32_t kResultTorque = 4, kResultTorqueSpeed = 6;
