/*
 * Maps an error number to a fixed German sentence, or to the standard library's message for
 * numbers without one.
 */
#include "core/system_error_text.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace SystemErrorText {

std::string describe(int errorNumber, Access access)
{
    switch (errorNumber) {
    // Both numbers mean a refused operation and share a text; the number does not tell reading
    // from writing, so the caller's access argument picks the sentence.
    case EACCES:
    case EPERM:
        return access == Access::read ? "Zugriff verweigert. Die Berechtigung zum Lesen fehlt."
                                      : "Zugriff verweigert. Die Berechtigung zum Schreiben fehlt.";
    case ENOENT: return "Das Objekt existiert nicht.";
    case ENOTDIR: return "Ein Teil des Pfads ist kein Ordner.";
    case ELOOP: return "Zu viele symbolische Links im Pfad.";
    case ENAMETOOLONG: return "Der Pfad ist zu lang.";
    case EIO: return "Ein Ein-/Ausgabefehler ist aufgetreten.";
    case ENOSPC: return "Auf dem Volume ist nicht genügend Speicherplatz frei.";
    case EROFS: return "Das Volume ist schreibgeschützt.";
    case EEXIST: return "Das Objekt existiert bereits.";
    case EISDIR: return "Das Ziel ist ein Ordner.";
    // One is the process's limit on open files, the other the system's; the user sees the same
    // text.
    case EMFILE:
    case ENFILE: return "Zu viele geöffnete Dateien.";
    case EDQUOT: return "Das Speicherkontingent ist erschöpft.";
    case ETIMEDOUT: return "Zeitüberschreitung beim Zugriff.";
    // The generic category describes errno values, so an unlisted number still gets a text.
    default: return std::generic_category().message(errorNumber);
    }
}

} // namespace SystemErrorText
