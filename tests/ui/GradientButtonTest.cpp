#include "ui/Contrast.h"
#include "ui/widgets/GradientButton.h"

#include <QEnterEvent>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using contrast_checks::contrast;
using contrast_checks::luminance;

// The caption against every colour of the gradient, as painted, at rest,
// under the pointer and pressed.
TEST(GradientButton, TheCaptionReadsAtLeastAtFourAndAHalfToOneAcrossTheWholeGradient)
{
    ui::GradientButton button(QStringLiteral("Avançar"));
    button.resize(200, 34);
    const struct
    {
        const char* state;
        std::function<void()> enter;
    } states[] = {
        {"em repouso", [] {}},
        {"sob o ponteiro",
         [&] {
             QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
             QCoreApplication::sendEvent(&button, &enter);
         }},
        {"pressionado", [&] { button.setDown(true); }},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.state);
        state.enter();
        const QImage image = button.grab().toImage();
        // The caption is the lightest colour on the button; the row above it is
        // the gradient alone.
        QColor caption = Qt::black;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (luminance(image.pixelColor(x, y)) > luminance(caption))
                    caption = image.pixelColor(x, y);
            }
        }
        double worst = 21;
        for (int x = 3; x < image.width() - 3; ++x)
            worst = std::min(worst, contrast(caption, image.pixelColor(x, 4)));
        EXPECT_GE(worst, 4.5) << qPrintable(caption.name());
    }
}

} // namespace
