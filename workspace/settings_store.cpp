#include "workspace/settings_store.h"

#include <QSettings>
#include <QString>
#include <QVariantMap>

#include "workspace/display_text.h"

std::optional<TextDictionary> SettingsStore::textDictionary(std::string_view key) const
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
    const QVariant stored = settings.value(qText(key));
    if (stored.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    const QVariantMap map = stored.toMap();
    TextDictionary dictionary;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.value().typeId() != QMetaType::QString) {
            return std::nullopt;
        }
        dictionary.emplace(it.key().toStdString(), it.value().toString().toStdString());
    }
    return dictionary;
}

bool SettingsStore::setTextDictionary(std::string_view key, const TextDictionary& value)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
    settings.setAtomicSyncRequired(true);
    QVariantMap map;
    for (const auto& [entryKey, entryValue] : value) {
        map.insert(qText(entryKey), qText(entryValue));
    }
    settings.setValue(qText(key), map);
    settings.sync();
    return settings.status() == QSettings::NoError;
}
