#include "workspace/settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QVariantMap>

#include "workspace/display_text.h"
#include "workspace/settings_file_shape.h"

namespace {

QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, SettingsStore::kOrganization,
                     SettingsStore::kApplication);
}

QString settingsPath()
{
    // Opening QSettings reads the file's bytes but parses nothing yet.
    return userSettings().fileName();
}

// A preferences file larger than this is no store Kelvara wrote: ten thousand assignments take about 2 MB.
constexpr qint64 kLargestFile = 16 * 1024 * 1024;

bool safeFile(const QString& path)
{
#ifdef Q_OS_DARWIN
    Q_UNUSED(path);
    return true; // the user defaults system reads the property list, not Qt's text form
#else
    QFile file(path);
    if (!file.exists()) {
        return true;
    }
    if (file.size() > kLargestFile || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    return SettingsFileShape::safeForQt(std::string_view(bytes.constData(), std::size_t(bytes.size())));
#endif
}

// An advisory lock on a file beside the preferences: the kernel ends it with its holder's last descriptor, so a
// killed writer never leaves it behind.
class WriterLock {
public:
    explicit WriterLock(const QString& settingsFile)
    {
        QDir().mkpath(QFileInfo(settingsFile).absolutePath());
        m_fd = ::open(QFile::encodeName(settingsFile + QStringLiteral(".writer")).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~WriterLock()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    [[nodiscard]] bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

std::optional<TextDictionary> dictionaryIn(const QSettings& settings, std::string_view key)
{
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

} // namespace

std::optional<TextDictionary> SettingsStore::textDictionary(std::string_view key) const
{
    if (!readable()) {
        return std::nullopt;
    }
    return dictionaryIn(userSettings(), key);
}

bool SettingsStore::readable() const
{
    return safeFile(settingsPath());
}

std::optional<TextDictionary> SettingsStore::updateTextDictionary(std::string_view key, const Change& change)
{
    const QString path = settingsPath();
    const WriterLock lock(path);
    if (!lock.held()) {
        return std::nullopt;
    }
    if (!safeFile(path)) {
        QFile::remove(path); // a store of the wrong shape is overwritten, and Qt must not parse it to do so
    }
    // QSettings' own lock file is left behind by a writer killed between creating it and writing its process
    // id, and QSettings then waits half a minute before it takes it as stale. No writer of ours is inside
    // QSettings while this lock is held, so whatever lock file is there now is stale.
    QFile::remove(path + QStringLiteral(".lock"));

    QSettings settings = userSettings();
    settings.setAtomicSyncRequired(true);
    TextDictionary dictionary = dictionaryIn(settings, key).value_or(TextDictionary());
    change(dictionary);
    QVariantMap map;
    for (const auto& [entryKey, entryValue] : dictionary) {
        map.insert(qText(entryKey), qText(entryValue));
    }
    settings.setValue(qText(key), map);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        return std::nullopt;
    }
    return dictionary;
}
