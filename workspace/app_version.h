// `AppVersion`: the version and build texts of the running application, read from the information list compiled
// into the binary each time they are asked for, and the About panel's four options built from them. Any thread.
#pragma once

#include <optional>

#include <QString>

#include "inventory/property_list.h"
#include "workspace/platform_services.h"

namespace AppVersion {

// CFBundleShortVersionString when the list holds it as a text, else "Entwicklung".
QString version();
// CFBundleVersion when the list holds it as a text, else "–" (an en dash).
QString build();

// The same for a given list (no value: there is none); the two fallbacks are independent.
QString version(const std::optional<BundleInfo>& info);
QString build(const std::optional<BundleInfo>& info);

// Name, version, build and the plain copyright notice, built anew for each showing of the panel.
AboutOptions aboutOptions();

} // namespace AppVersion
