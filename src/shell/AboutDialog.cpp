#include "shell/AboutDialog.h"

#include "shell/ObjectNames.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QLatin1String(ObjectNames::kAboutBox));
    setWindowTitle(tr("About"));
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(48, 48));
    auto *name = new QLabel(QStringLiteral("Brindle"), this);
    QFont big = name->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    name->setFont(big);
    auto *version = new QLabel(tr("Version: 0.8.1"), this);
    auto *credits = new QLabel(tr("A music manager for phones that read their library from an iTunesDB.\n\n"
                                  "Built with Qt and TagLib; converts with LAME, FAAD2 and FFmpeg."),
                               this);
    credits->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addWidget(version, 0, Qt::AlignHCenter);
    layout->addWidget(credits);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}
