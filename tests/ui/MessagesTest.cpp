#include "support/MessageRecorder.h"
#include "ui/ErrorHandler.h"
#include "ui/widgets/WidgetMessagePresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Messages, EachKindReachesThePresenter)
{
    MessageRecorder recorder;
    ui::MessageBoxes msg;
    msg.warning(QStringLiteral("atenção"));
    msg.error(QStringLiteral("erro"));
    msg.information(QStringLiteral("informação"));
    msg.plain(QStringLiteral("simples"));
    const std::vector<MessageRecorder::Message> expected = {
        {ui::MessageKind::Warning, QStringLiteral("atenção")},
        {ui::MessageKind::Error, QStringLiteral("erro")},
        {ui::MessageKind::Information, QStringLiteral("informação")},
        {ui::MessageKind::Plain, QStringLiteral("simples")},
    };
    EXPECT_EQ(recorder.messages(), expected);
}

TEST(GeneralErrorHandler, ShowsTheErrorTextAndCarriesOn)
{
    MessageRecorder recorder;
    EXPECT_FALSE(ui::runUserAction([] { throw std::runtime_error("Não foi possível gravar"); }));
    EXPECT_TRUE(ui::runUserAction([] {}));
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(recorder.messages()[0].text, QStringLiteral("Não foi possível gravar"));
}

class ThrowingObject : public QObject
{
public:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("Erro na função [teste]: sem conexão");
        return QObject::event(event);
    }
};

TEST(GeneralErrorHandler, CatchesAnErrorEscapingAnEventHandler)
{
    MessageRecorder recorder;
    ThrowingObject target;
    QEvent failing(QEvent::User);
    QApplication::sendEvent(&target, &failing);
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();

    const std::vector<MessageRecorder::Message> expected(
        2, {ui::MessageKind::Error, QStringLiteral("Erro na função [teste]: sem conexão")});
    EXPECT_EQ(recorder.messages(), expected);
}

TEST(WidgetMessagePresenter, ShowsAModalBoxWithTheTextAndIcon)
{
    struct Case
    {
        ui::MessageKind kind;
        QMessageBox::Icon icon;
    };
    for (const Case c : {Case{ui::MessageKind::Error, QMessageBox::Critical},
                         Case{ui::MessageKind::Warning, QMessageBox::Warning},
                         Case{ui::MessageKind::Information, QMessageBox::Information},
                         Case{ui::MessageKind::Plain, QMessageBox::NoIcon}}) {
        QString seenText;
        QMessageBox::Icon seenIcon = QMessageBox::Question;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seenText = box->text();
            seenIcon = box->icon();
            box->accept();
        });
        ui::WidgetMessagePresenter presenter;
        presenter.present(c.kind, QStringLiteral("falha ao iniciar conexão"));
        EXPECT_EQ(seenText, QStringLiteral("falha ao iniciar conexão"));
        EXPECT_EQ(seenIcon, c.icon);
    }
}

} // namespace

#include "ui/widgets/QuitOnSignal.h"

#include <csignal>

namespace {

TEST(QuitOnSignal, ATerminationSignalEndsTheEventLoopNormally)
{
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        ui::QuitOnSignal quitOnSignal;
        bool gaveUp = false;
        QTimer::singleShot(0, [signalNumber] { std::raise(signalNumber); });
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [&gaveUp] {
            gaveUp = true;
            QCoreApplication::exit(1);
        });
        deadline.start(5000);
        EXPECT_EQ(QCoreApplication::exec(), 0) << signalNumber;
        EXPECT_FALSE(gaveUp) << signalNumber;
    }
}

} // namespace
