/*
 * Defines the program's logging categories, each under a dotted name beginning with kz, so a
 * QT_LOGGING_RULES entry such as kz.link.*=true turns a whole group on together.
 */
#include "LogCategories.h"

namespace kz {
// Rules match on these strings, so renaming one leaves any rule that names it without effect.
Q_LOGGING_CATEGORY(lcAdmin, "kz.admin")
Q_LOGGING_CATEGORY(lcMain, "kz.app.main")
Q_LOGGING_CATEGORY(lcSplash, "kz.app.splash")
Q_LOGGING_CATEGORY(lcLanguage, "kz.lang.file")
Q_LOGGING_CATEGORY(lcLanguageFolder, "kz.lang.folder")
Q_LOGGING_CATEGORY(lcText, "kz.lang.text")
Q_LOGGING_CATEGORY(lcLink, "kz.link.session")
Q_LOGGING_CATEGORY(lcPorts, "kz.link.ports")
Q_LOGGING_CATEGORY(lcSerial, "kz.link.serial")
Q_LOGGING_CATEGORY(lcSettings, "kz.settings")
Q_LOGGING_CATEGORY(lcCriteria, "kz.systest.criteria")
Q_LOGGING_CATEGORY(lcTest, "kz.systest.test")
Q_LOGGING_CATEGORY(lcReport, "kz.report")
Q_LOGGING_CATEGORY(lcHistory, "kz.history")
} // namespace kz
