/*
 * Loads Qt's Finnish catalogue and installs it in the running application, with a named child
 * object as the mark that this is done.
 */
#include "platform/qt/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tilivakka::platform {

bool installFinnishQtTranslation() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return false;
  // Once per application: the translator is the application's child and goes with it.
  if (application->findChild<QTranslator*>(QStringLiteral("tilivakka-qtbase-fi")) != nullptr) {
    return true;
  }
  auto* translator = new QTranslator(application);
  translator->setObjectName(QStringLiteral("tilivakka-qtbase-fi"));
  if (!translator->load(QStringLiteral("qtbase_fi"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    // Deleting it takes the named child away too, so a later call tries again instead of reporting
    // success.
    delete translator;
    return false;
  }
  return true;
}

}  // namespace tilivakka::platform
