// Whether Qt may parse a preferences file in its text form (the INI form QSettings writes off macOS). Qt reads a
// stored value of type `@Variant(...)` with a recursive loader that a value nested tens of thousands of levels
// deep drives off the stack; and once Qt reads any key of a section it reads them all. So the file is looked at
// before Qt sees it: the only stored values Kelvara writes are flat dictionaries of texts, and a file whose
// serialised values are anything else is treated as a store of the wrong shape. Any thread.
#pragma once

#include <string_view>

namespace SettingsFileShape {

// True when every serialised value in `iniText` is a dictionary from text to text; plain texts, lists of texts
// and Qt's other non-nesting forms pass as they are.
bool safeForQt(std::string_view iniText);

} // namespace SettingsFileShape
