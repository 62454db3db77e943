// PadPortRecord, the controller library's 240-byte record of one port, and
// the receive buffer the game hands over for each port.
#pragma once

#include <cstdint>

constexpr uint32_t kPortRecordSize = 240;

// PadPortRecord.
constexpr uint32_t kPortModeTable = 0;       // 16-bit mode values, 0: none
constexpr uint32_t kPortActuatorTable = 4;   // 5-byte actuator entries, 0: none
constexpr uint32_t kPortEntryTable = 8;      // 8-byte headers, then their data, 0: none
constexpr uint32_t kPortSubRecords = 12;     // four sub-records of a multi-port adapter
constexpr uint32_t kPortOwner = 16;          // the record itself
constexpr uint32_t kPortSendHandler = 20;    // prepares a sequence's command, 0: built in
constexpr uint32_t kPortReceiveHandler = 24; // takes a sequence's answer, 0: built in
constexpr uint32_t kPortAlignRequest = 32;   // the game's 6-byte alignment table
constexpr uint32_t kPortCmdParam = 36;       // byte: parameter of the prepared command
constexpr uint32_t kPortActuatorData = 40;   // the game's actuator output bytes
constexpr uint32_t kPortCmdData = 44;        // data bytes of the pending command, 0: none
constexpr uint32_t kPortRecvBuffer = 48;     // the game's receive buffer
constexpr uint32_t kPortActuatorBytes = 52;  // byte: output bytes at kPortActuatorData
constexpr uint32_t kPortCmdLength = 53;      // byte
constexpr uint32_t kPortCmd = 54;            // byte: pending command, 0: the plain read
constexpr uint32_t kPortLastCmd = 55;        // byte: command of the previous transfer
constexpr uint32_t kPortLinkedBusy = 56;     // byte
constexpr uint32_t kPortRecvLog = 60;        // 35-byte log of answer bytes
constexpr uint32_t kPortXmitLog = 64;        // 35-byte transmit log (byte 0 only)
constexpr uint32_t kPortRecvCount = 68;      // byte: answers logged, 0xFF after the address byte
constexpr uint32_t kPortXmitPos = 69;        // byte: bytes sent in this transfer
constexpr uint32_t kPortSeqState = 70;       // byte: command-sequence state
constexpr uint32_t kPortSeqIndex = 71;       // byte
constexpr uint32_t kPortSeqBytesLeft = 72;   // byte
constexpr uint32_t kPortState = 73;          // byte: identification state
constexpr uint32_t kPortRetries = 74;        // byte
constexpr uint32_t kPortFailures = 76;       // failed transfers since start
constexpr uint32_t kPortHold = 80;           // byte
constexpr uint32_t kPortEnable = 87;         // 6 bytes: send output byte i
constexpr uint32_t kPortAlignment = 93;      // 6 bytes: actuator driven by output byte i
constexpr uint32_t kPortTableArea = 99;      // 128 bytes of room for the tables
constexpr uint32_t kPortModeCount = 227;     // byte
constexpr uint32_t kPortModeIndex = 228;     // byte
constexpr uint32_t kPortModeWord = 230;      // 16-bit: nonzero takes actuator commands
constexpr uint32_t kPortDeviceType = 232;    // byte: high nibble of the identity
constexpr uint32_t kPortActuatorTotal = 233; // byte
constexpr uint32_t kPortEntryCount = 234;    // byte
constexpr uint32_t kPortEntryBytes = 236;    // room the entry table needs

constexpr uint32_t kOutputBytes = 6;         // enables and alignment bytes
constexpr uint32_t kTableRoom = 128;
constexpr uint32_t kLogSize = 35;

// An actuator entry of the actuator table (5 bytes).
constexpr uint32_t kActuatorEntrySize = 5;
constexpr uint32_t kActuatorBytes = 2;       // value bytes it takes (0: on/off, needs 1)
constexpr uint32_t kActuatorCost = 3;        // power

// An entry-table header (8 bytes).
constexpr uint32_t kEntrySize = 0;           // byte
constexpr uint32_t kEntryData = 4;           // address of its data

// seq_state values.
constexpr uint32_t kSeqNone = 0, kSeqEnter = 1, kSeqFirstStep = 2, kSeqLeave = 0xFE, kSeqIdle = 0xFF;
// port_state values.
constexpr uint32_t kPortFound = 1, kPortNoTables = 2, kPortReading = 4, kPortIdentified = 6;

// The identity byte of a device in configuration mode.
constexpr uint32_t kConfigIdentity = 0xF3;

// Receive buffer of a port.
constexpr uint32_t kRecvStatus = 0;          // 0x00 good, 0xFF nothing or failed
constexpr uint32_t kRecvIdentity = 1;
constexpr uint32_t kRecvData = 2;

// pad_slots offsets.
constexpr uint32_t kSlotFinish = 0x00;
constexpr uint32_t kSlotReset = 0x04;
constexpr uint32_t kSlotDataByte = 0x08;
constexpr uint32_t kSlotEnables = 0x0C;
constexpr uint32_t kSlotPortCode = 0x10;
constexpr uint32_t kSlotPortRecord = 0x14;
constexpr uint32_t kSlotPreTransfer = 0x18;
constexpr uint32_t kSlotSeqTest = 0x1C;
constexpr uint32_t kSlotPostTransfer = 0x20;
constexpr uint32_t kSlotCommandDone = 0x24;
constexpr uint32_t kSlotCount = 10;

// The interrupt element (InterruptChainElement).
constexpr uint32_t kElementLink = 0, kElementHandler = 4, kElementTest = 8, kElementSpare = 12;

// Controller-port registers, from the base in pad_port_regs.
constexpr uint32_t kSioData = 0, kSioStatus = 4, kSioMode = 8, kSioControl = 10, kSioBaud = 14;
constexpr uint32_t kSioTxIdle = 0x0001, kSioRxReady = 0x0002, kSioAck = 0x0080, kSioIrq = 0x0200;
constexpr uint32_t kBaudNormal = 0x0088, kBaudAdapter = 0x0022;

// Result codes of a transfer.
constexpr uint32_t kXferDone = 0;
constexpr uint32_t kXferNoAck = uint32_t(-2);
constexpr uint32_t kXferStuck = uint32_t(-3);
constexpr uint32_t kXferBadIdentity = uint32_t(-9);
constexpr uint32_t kXferNoDataAck = uint32_t(-20);
constexpr uint32_t kXferRefused = 0xFFFF;
