#include "tests/app/qml_messages.h"

#include <QtGlobal>

namespace {

QStringList& collected()
{
    static QStringList messages;
    return messages;
}

QtMessageHandler previous = nullptr;

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QLatin1String category(context.category != nullptr ? context.category : "");
    // QML reports under its own categories, or names the file and line of the view it complains about.
    if (type != QtDebugMsg && type != QtInfoMsg &&
        (category.startsWith(QLatin1String("qml")) || category.startsWith(QLatin1String("js")) ||
         message.contains(QLatin1String(".qml:")))) {
        collected().push_back(message);
    }
    previous(type, context, message);
}

} // namespace

namespace QmlMessages {

void install()
{
    previous = qInstallMessageHandler(handle);
}

QStringList take()
{
    QStringList messages;
    messages.swap(collected());
    return messages;
}

} // namespace QmlMessages
