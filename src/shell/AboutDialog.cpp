/*
 * Builds the About box as one vertical stack: a stock media icon, the product name in a large bold
 * font, the version line, the wrapped credits, and a right-aligned OK button that accepts the
 * dialog. Each label and the button get an object name from ObjectNames, so they can be found by
 * name.
 */
#include "shell/AboutDialog.h"

#include "shell/ObjectNames.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace ObjectNames;

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QLatin1String(kAboutBox));
    setWindowTitle(QStringLiteral("About"));
    auto *icon = new QLabel(this);
    // The icon is the current style's standard media-volume icon at 48 by 48 pixels, so it follows
    // the platform's theme.
    icon->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(48, 48));
    auto *name = new QLabel(QStringLiteral("Brindle"), this);
    name->setObjectName(QLatin1String(kAboutProductName));
    QFont big = name->font();
    // Doubles the label's own point size, so a 9-point font becomes 18 points.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    name->setFont(big);
    auto *version = new QLabel(QStringLiteral("Version: 0.8.1"), this);
    version->setObjectName(QLatin1String(kAboutVersion));
    auto *credits = new QLabel(QStringLiteral("A music manager for phones that read their library from an iTunesDB.\n\n"
                                              "Built with Qt and TagLib; converts with LAME, FAAD2 and FFmpeg."),
                               this);
    credits->setObjectName(QLatin1String(kAboutCredits));
    credits->setWordWrap(true);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QLatin1String(kAboutOkButton));
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    // The stretch takes the spare width and pushes OK to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addWidget(version, 0, Qt::AlignHCenter);
    layout->addWidget(credits);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}
