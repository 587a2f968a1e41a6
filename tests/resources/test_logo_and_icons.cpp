// The logo and the window icons as the program loads them, from the compiled-in resources.
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QStringList>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

// Collects what Qt reports while it reads or draws a picture: Qt Svg says so when the file uses
// a feature it does not render.
class QtMessages {
public:
    // The list is emptied before the handler goes in, so texts from an earlier instance are never
    // taken for this one's.
    QtMessages() {
        collected().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { collected() << text; });
    }
    // Puts back the handler that was installed before, so messages after this scope go where they
    // used to go.
    ~QtMessages() { qInstallMessageHandler(previous_); }
    QStringList texts() const { return collected(); }

private:
    // A Qt message handler is a plain function pointer, so the lambda cannot capture the object
    // and has to reach a static list. All instances share that list, so their lifetimes must not
    // overlap.
    static QStringList& collected() {
        static QStringList texts;
        return texts;
    }
    QtMessageHandler previous_;
};

double opaqueShare(const QImage& image) {
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128;
    // The cast comes before the division, which would otherwise be done in integers and give 0. An
    // image without pixels gives 0.0 / 0, which is NaN and fails an EXPECT_GT.
    return double(opaque) / (image.width() * image.height());
}

// Compares whole ARGB values, so the same colour at two alpha levels counts twice and the smoothed
// edges add to the count.
int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

struct LogoControl {
    const char* name;
    QSize size;
};

void PrintTo(const LogoControl& control, std::ostream* out) {
    *out << control.name;
}

class Logo : public testing::TestWithParam<LogoControl> {};

TEST_P(Logo, IsASquareVectorPictureThatFillsItsControlWithoutRenderWarnings) {
    // Has to stand before the renderer, because messages can come while the file is being read as
    // well as while it is drawn.
    QtMessages messages;
    QSvgRenderer logo(QString(":/images/logo.svg"));
    ASSERT_TRUE(logo.isValid());
    EXPECT_EQ(logo.viewBoxF().width(), logo.viewBoxF().height());

    QImage image(GetParam().size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels. Without this fill the opaque share would measure
    // leftovers.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The picture is stretched to the whole rectangle, so in the 174 by 182 control the square
    // emblem becomes slightly taller than wide.
    logo.render(&painter, QRectF(image.rect()));
    painter.end();

    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    // A round emblem fills about pi/4 of its square.
    EXPECT_GT(opaqueShare(image), 0.7);
    EXPECT_GT(distinctColours(image), 50);
}

INSTANTIATE_TEST_SUITE_P(BothControls, Logo,
                         testing::Values(LogoControl{"LogoBig", {670, 670}},
                                         LogoControl{"LogoSmall", {174, 182}}),
                         [](const auto& info) { return std::string(info.param.name); });

class WindowIcon : public testing::TestWithParam<int> {};

TEST_P(WindowIcon, LoadsAtItsSizeAndShowsThePicture) {
    const int size = GetParam();
    const QImage icon = QImage(QString(":/images/icon-%1.png").arg(size));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(size, size));
    EXPECT_GT(opaqueShare(icon), 0.6);
    EXPECT_GT(distinctColours(icon), 4);
}

INSTANTIATE_TEST_SUITE_P(BothSizes, WindowIcon, testing::Values(32, 16));

} // namespace
