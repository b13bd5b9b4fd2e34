#pragma once

#include "app/DmRestAtivacao.h"
#include "app/ui/FrPrincipal.h"
#include "app/ui/ModuleSet.h"
#include "app/ui/PainelEquipamento.h"
#include "connection/ConectaBD.h"
#include "support/LoopbackHttpServer.h"
#include "support/MessageRecorder.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"
#include "ui/FileDialogs.h"
#include "ui/Termination.h"
#include "ui/widgets/GradientButton.h"

#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

class FakeFileDialogs : public ui::FileDialogs
{
public:
    QString openFile(const QString&, const QString& filter) override
    {
        lastFilter = filter;
        return answer;
    }
    QString saveFile(const QString& title, const QString&, const QString&, const QString&) override
    {
        lastTitle = title;
        return answer;
    }
    QString pickFolder(const QString&) override { return answer; }
    QString answer;
    QString lastFilter;
    QString lastTitle;
};

// The main window started as main() starts it, on the demo database, with a
// loopback signature service and files chosen by the test.
// The signing service's answer in the tests: 344 characters of base64
// holding 256 bytes, shaped as a real AC signature.
inline constexpr char kAssinaturaDoServico[] =
    "B2s6zb0IzSHQFHrllNLC0k4qYCfVFCA9FzroWYJl50tEDmO+UUoua9+CQ/GDxa2uoWvmaAuBJ/52R9/NOcBB/3z8S6PqcF49gG/J"
    "jKLVroF/ZqxaxafpwvBZJSayJoD0c3tzMfAjzNRs5vK91hc65ASRE6bGee7TxTejwdLKJNhM3DEXH8sB8oo3uwn7cYsQLnF+Hpv9"
    "X3Qws8U1CDUKwXqTLW8x3a8UXjwR77OUb0RxlSsQ7QJrb31Cn8ulstcX4KB8tP4wsYiqm95wjmqThKXKU7+52YSAHpzWSRAPSIN0"
    "nVKnQu+fDOUJHkLvan7AfU1vE8WuBFiR/TwnWyBiAA==";

class FrPrincipalFixture : public ::testing::Test
{
protected:
    FrPrincipalFixture()
    {
        db.loadDemoData();
        db.pointAt(other);
        folder.write(QStringLiteral("config.ini"), QStringLiteral("[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=%1\r\n").arg(db.path()));
        folder.write(QStringLiteral("assistente.ini"),
                     QStringLiteral("[AssinaturaAC]\nBaseUrl=%1/AssinaturaAc\n[Rede]\nTimeoutSeconds=1\n").arg(server.url()));
        server.respond(200, "application/json", QByteArray(R"({"retorno":")") + kAssinaturaDoServico + "\"}");
        setInternetProbe([] { return true; });
        ui::setFileDialogs(&files);
        ui::clearTerminationRequest();
        setConnectionDialogOpener([] { return false; });
    }
    ~FrPrincipalFixture() override
    {
        qunsetenv("SAT_FALSO_RESPOSTAS");
        setInternetProbe({});
        ui::setFileDialogs(nullptr);
        setConnectionDialogOpener({});
        ui::clearTerminationRequest();
    }

    // Starts the program as main() does and waits for the first show's work.
    TfrPrincipal& start()
    {
        modules = std::make_unique<ModuleSet>();
        TfrPrincipal& window = modules->mainWindow();
        window.show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return window;
    }

    // Started, and the active window, as on a desktop: the keyboard goes to it.
    TfrPrincipal& startActive()
    {
        TfrPrincipal& window = start();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return window;
    }

    template <typename T>
    T* find(const char* name)
    {
        T* widget = modules->mainWindow().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    void avancar() { click(find<ui::GradientButton>("btnAvancar")); }
    void voltar() { click(find<ui::GradientButton>("btnVoltar")); }
    int page() { return find<QStackedWidget>("paginas")->currentIndex(); }

    // Opens a drop-down and clicks its row, as a user does.
    void chooseRow(const char* edit, const char* list, int row)
    {
        click(find<QLineEdit>(edit));
        QListView* view = find<QListView>(list);
        ASSERT_TRUE(view->isVisible()) << list;
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_FALSE(view->isVisible()) << list;
    }

    void goToIssuerPage()
    {
        for (int i = 0; i < 5; ++i)
            avancar();
        ASSERT_EQ(page(), 5);
    }

    // From the start to the product page with the first company, an EPSON
    // printer and, when given, a new SAT folder.
    void goToProductPage(const QString& satFolder = {})
    {
        goToIssuerPage();
        chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
        avancar();
        if (!satFolder.isEmpty())
            find<QLineEdit>("edtCaminhoSAT")->setText(satFolder);
        avancar();
        find<QLineEdit>("edtModImpressora")->setText(QStringLiteral("EPSON"));
        find<QLineEdit>("edtCaminhoImpressora")->setText(QStringLiteral("\\\\CAIXA01\\EPSON"));
        avancar();
        ASSERT_EQ(page(), 8);
    }

    // The tests' SAT library of this system, answering as `respostas` (a file
    // of tests/app/fixtures) says: by default a device ready for any issuer.
    static QString deviceLibrary(const char* respostas = "sat-pronto.txt")
    {
        qputenv("SAT_FALSO_RESPOSTAS", QFile::encodeName(QDir(QStringLiteral(APP_FIXTURES_DIR))
                                                             .filePath(QString::fromLatin1(respostas))));
        return QDir(QStringLiteral(PE_FIXTURES_DIR)).filePath(QStringLiteral("libsat_falso.so"));
    }

    // Waits for the device's checks under way, which run away from the
    // window's thread, to end.
    void waitForDevice()
    {
        for (int i = 0; i < 3000 && modules->mainWindow().equipamento().ocupado(); ++i)
            QTest::qWait(10);
        EXPECT_FALSE(modules->mainWindow().equipamento().ocupado());
    }

    // On the library's page: asks the device and waits for its answer.
    void checkDevice()
    {
        EXPECT_EQ(page(), 7);
        click(find<ui::GradientButton>("btnVerificarEquipamento"));
        waitForDevice();
    }

    TempAppFolder folder;
    TempDatabase db;
    LoopbackHttpServer server;
    MessageRecorder messages;
    FakeFileDialogs files;
    DbConnection other{QStringLiteral("outro caixa")};
    std::unique_ptr<ModuleSet> modules;
};
