// app_icon <out.ico>: the executable's icon group, drawn from the family-apps mark.

#include "tools/app_icon/app_icon_writer.h"
#include "tools/sample_assets/family_app_icon.h"

#include <QtCore/QFile>
#include <QtGui/QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // A painter needs the GUI application (fonts, image formats); no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: app_icon <out.ico>\n");
        return 2;
    }
    const QByteArray icon = sq::writeAppIcon(sq::kAppIconSizes, &sq::sample_assets::drawFamilyAppIcon);
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (icon.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(icon) != icon.size()) {
        std::fprintf(stderr, "app_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
