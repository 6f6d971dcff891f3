// Qt's own catalogues for the user's language, so that what Qt draws itself — the file dialogs, standard
// buttons, the edit commands of text fields — follows the platform's convention of speaking the user's
// language, while the window's own texts stay German. Main thread.
#pragma once

class QCoreApplication;
class QLocale;

// Loads the base and declarative catalogues for `locale` from the translations folder Qt names and installs
// them; false when none was found (Qt's English stays).
bool installQtTranslations(QCoreApplication& application, const QLocale& locale);
