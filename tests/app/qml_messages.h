// Collects what QML prints (warnings about bindings, types, layouts) so each window test can fail on it; other
// messages pass through to the console as usual. Main thread.
#pragma once

#include <QStringList>

namespace QmlMessages {

void install();
// The messages since the last call, and forgets them.
QStringList take();

} // namespace QmlMessages
