// The seven architecture verdict texts an entry can carry, compared by whole-text equality everywhere.
#pragma once

#include <string_view>

namespace StatusText {

inline constexpr std::string_view kIntelOnly = "Nur Intel";
inline constexpr std::string_view kUniversal = "Universal";
inline constexpr std::string_view kAppleSilicon = "Apple Silicon";
inline constexpr std::string_view kIntelComponents = "Intel-Komponenten";
inline constexpr std::string_view kOtherArchitecture = "Andere Architektur";
inline constexpr std::string_view kUnclear = "Unklar";
inline constexpr std::string_view kBrowserManual = "Browser: manuell prüfen";

// The architecture text of an entry whose main executable gave no CPU type.
inline constexpr std::string_view kNotRecognised = "Nicht erkannt";

// The version of an entry that names none: the en dash alone.
inline constexpr std::string_view kNoVersion = "\u2013";

} // namespace StatusText
