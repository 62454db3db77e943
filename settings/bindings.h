// The binding syntax of the [input] and [wheel] settings, shared by the host's
// input chain, which reads the bindings, and the settings pages, which write
// them: a binding is alternatives joined by "|", each naming one input
// ("pad.a", "key.F", "wheel.b0", "wheel.rz-" ...).
#pragma once
#include <string>
#include <vector>

// The eight raw wheel axes in axis order, as bindings name them.
inline constexpr const char* kWheelAxisNames[8] = {"x", "y", "z", "rx", "ry", "rz", "s0", "s1"};

// The alternatives of a binding, without blanks or tabs around them; empty
// ones dropped.
std::vector<std::string> split_alts(const std::string& text);
// Alternatives joined into a binding.
std::string join_alts(std::vector<std::string>::const_iterator begin, std::vector<std::string>::const_iterator end);
