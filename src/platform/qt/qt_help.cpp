/*
 * Shows help pages from the program's Qt resources in one window of its own, with buttons for the
 * contents page and for going back. Both ways in, by index or by topic number, end in show(),
 * which builds the window on first use and reuses it afterwards.
 */
#include "platform/qt/qt_help.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace tilivakka::platform {

namespace {

QUrl pageUrl(const QString& page) {
  return QUrl(QStringLiteral("qrc:/help/") + page);
}

}  // namespace

QString QtHelp::pageOf(int context) const {
  // The first topic with the number wins; an unknown number leads to the index page.
  for (const HelpTopic& topic : pages_.topics) {
    if (topic.context == context) return QString::fromUtf8(topic.page.data(), topic.page.size());
  }
  return indexPage();
}

QString QtHelp::indexPage() const {
  return QString::fromUtf8(pages_.index.data(), pages_.index.size());
}

QtHelp::QtHelp() = default;
QtHelp::~QtHelp() = default;

void QtHelp::showIndex(Window&) {
  show(indexPage());
}

void QtHelp::showTopic(Window&, int context) {
  show(pageOf(context));
}

void QtHelp::quit() {
  // Before any help has been shown there is no window to close.
  if (window_) window_->close();
}

void QtHelp::show(const QString& page) {
  if (!window_) {
    // The window has no parent, so it stays independent of the window that asked for help.
    window_ = std::make_unique<QWidget>(nullptr, Qt::Window);
    window_->setWindowTitle(QStringLiteral("Tilivakka-ohjelman ohjeet"));
    window_->resize(600, 520);
    auto* layout = new QVBoxLayout(window_.get());
    auto* buttons = new QHBoxLayout;
    auto* contents = new QPushButton(QStringLiteral("&Sisällys"), window_.get());
    auto* back = new QPushButton(QStringLiteral("&Takaisin"), window_.get());
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The window owns the browser, so this pointer is good only as long as window_ lives.
    browser_ = new QTextBrowser(window_.get());
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);
    QObject::connect(contents, &QPushButton::clicked, browser_,
                     [this] { browser_->setSource(pageUrl(indexPage())); });
    QObject::connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    QObject::connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    back->setEnabled(false);
  }
  browser_->setSource(pageUrl(page));
  window_->show();
  // show() does nothing for a window already visible, perhaps behind others, so it is also raised
  // and activated.
  window_->raise();
  window_->activateWindow();
}

}  // namespace tilivakka::platform
