/*
 * Loads, checks and saves the values that set up one issuer's SAT device, printer and fiscal
 * configuration. AbreDadosEmpresa comes first: it opens the company in cdsEmpresa and leaves its
 * cdsConfigFiscal row in editing, with the values copied into public members. The SAT and printer
 * checks then put the answers into those members, ExcedemColunas measures them against the
 * columns, and SalvaDados writes them to the settings files and then to that row. EscreveDll
 * installs the device library independently of that row. A false from either writing method comes
 * with its reason in MotivoFalha, and the short queries share the cdsAux set.
 */
#include "app/Instalacao.h"

#include "business/AsciiCase.h"
#include "app/ConfigCaixa.h"
#include "app/DmInstalacao.h"
#include "app/DmRestAtivacao.h"
#include "app/LeitorElf.h"
#include "business/GravaRegistros.h"
#include "business/Relogio.h"
#include "connection/AppSettings.h"
#include "connection/ApplicationFolder.h"
#include "data/DbError.h"
#include "ui/ErrorHandler.h"
#include "ui/FileFailureText.h"
#include "ui/BusyCursor.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Null, no character, or only the blanks the database pads a CHAR column with.
bool isEmptyColumn(const DbValue& value)
{
    return value.isNull() || value.toText().trimmed().isEmpty();
}

// Fills an empty column from the company. A value wider than the column is
// never cut: it stays out of the set and is answered, for the page check to
// show and refuse; otherwise the answer is empty.
QString fillIfEmpty(CachedDataSet& target, const char* column, const DbValue& source)
{
    // What the fiscal row already holds wins over the company's value, so a value saved earlier is
    // not replaced when the issuer is opened again.
    if (!isEmptyColumn(target.value(QString::fromLatin1(column))))
        return {};
    try {
        target.setValue(QString::fromLatin1(column), source);
        return {};
    } catch (const DbError&) {
        return source.toText();
    }
}

// The set's value, or the one that did not fit in it.
QString valorOuLongo(const CachedDataSet& fiscal, const char* column, const QString& longo)
{
    return longo.isEmpty() ? fiscal.text(QString::fromLatin1(column)) : longo;
}

// Runs a counting query on the shared cdsAux and returns its column, which the SQL must alias as
// n. Whatever was open in that set is closed first, so no caller may be walking cdsAux when it
// calls this.
int countOf(CachedDataSet& aux, const QString& sql)
{
    aux.close();
    aux.setCommandText(sql);
    aux.open();
    const int n = int(aux.value(QStringLiteral("n")).toInt());
    aux.close();
    return n;
}

// The CNPJ as the signing service wants it: without its punctuation and blanks.
QString cnpjSemPontuacao(QString cnpj)
{
    // These six characters go; letters and other blanks, such as a tab, stay. 12.345.678/0001-90
    // becomes 12345678000190.
    for (const QChar ch : {QLatin1Char('.'), QLatin1Char(','), QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char('-'),
                           QLatin1Char(' ')})
        cnpj.remove(ch);
    return cnpj;
}

// Appends campo when valor has no characters at all; the order of the calls is therefore the order
// in which missing fields are reported.
void exige(QList<CampoObrigatorio>& faltando, const QString& valor, CampoObrigatorio campo)
{
    if (valor.isEmpty())
        faltando.append(campo);
}

} // namespace

// Refills both lists in one pass, so the same index in ListaCodEmpresa and ListaNomeEmpresa means
// the same company. They are emptied before the query, so a second call does not add to the first
// one's entries.
bool TInstalacao::CarregaListaDeEmpresas()
{
    ListaCodEmpresa.clear();
    ListaNomeEmpresa.clear();
    CachedDataSet& aux = dmInstalacao->cdsAux;
    aux.close();
    aux.setCommandText(QStringLiteral("select codempresa, razaosocial from empresa"));
    aux.open();
    if (aux.isEmpty()) {
        aux.close();
        return false;
    }
    for (aux.first(); !aux.eof(); aux.next()) {
        ListaCodEmpresa.append(aux.text(QStringLiteral("codempresa")));
        ListaNomeEmpresa.append(aux.text(QStringLiteral("razaosocial")));
    }
    aux.close();
    return true;
}

// Opens the company and then its fiscal row, in that order because AbreConfigFiscal reads
// cdsEmpresa. The printer values come from the workstation's settings, not from the company, and
// are read again at each choice of issuer, replacing what an earlier VerificaImpressora stored.
void TInstalacao::AbreDadosEmpresa(int vCod)
{
    CodEmpresa = vCod;
    const TConfigCaixa config;
    ModeloImpressora = config.GetImpressoraSAT();
    CaminhoImpressora = config.GetCaminhoSAT();

    CachedDataSet& empresa = dmInstalacao->cdsEmpresa;
    empresa.close();
    // The set was closed so that the query runs again with the new code; left open, it would go on
    // holding the previous company.
    empresa.setParam(QStringLiteral("codempresa"), CodEmpresa);
    empresa.open();
    if (empresa.recordCount() == 1) {
        RazaoSocial = empresa.text(QStringLiteral("RAZAOSOCIAL"));
        Fantasia = empresa.text(QStringLiteral("NOMEFANTASIA"));
        CNPJ = empresa.text(QStringLiteral("CNPJ"));
        IE = empresa.text(QStringLiteral("IE"));
        UF = empresa.text(QStringLiteral("UF"));
    } else {
        // The company vanished since the list was read.
        RazaoSocial.clear();
        Fantasia.clear();
        CNPJ.clear();
        IE.clear();
        UF.clear();
        ACSign.clear();
        CaminhoArquivo.clear();
        CodAtivacao.clear();
    }
    AbreConfigFiscal();
}

// The verdict depends on today's date as well as on UF, so it is worked out at each call and not
// kept. It needs the UF that AbreDadosEmpresa reads.
emissao_cfe::Veredito TInstalacao::VereditoEmissao() const
{
    return emissao_cfe::verifica(UF, relogio::hoje());
}

QString TInstalacao::NomeDispositivo() const
{
    return emissao_cfe::nome(emissao_cfe::dispositivoNosTextos(UF));
}

// Opens the issuer's fiscal row, or starts one when there is none, and leaves it ready for
// SalvaDados to write. Empty columns take the company's values. The members are read back
// afterwards, so each shows what the row already held, the company's value, or a company value too
// wide for the column.
void TInstalacao::AbreConfigFiscal()
{
    const CachedDataSet& empresa = dmInstalacao->cdsEmpresa;
    CachedDataSet& fiscal = dmInstalacao->cdsConfigFiscal;
    fiscal.close();
    fiscal.setParam(QStringLiteral("codempresa"), CodEmpresa);
    fiscal.open();
    if (fiscal.isEmpty()) {
        fiscal.append();
        fiscal.setValue(QStringLiteral("CODEMPRESA"), empresa.value(QStringLiteral("CODEMPRESA")));
    } else {
        fiscal.first();
        fiscal.edit();
    }
    const QString codigoLongo = fillIfEmpty(fiscal, "CODATIVACAOSAT", empresa.value(QStringLiteral("CODATIVACAO")));
    // ACOld keeps the company's own signature even when the fiscal row has a different one, which
    // then becomes ACSign.
    ACOld = empresa.text(QStringLiteral("ASSINATURAAC"));
    const QString assinaturaLonga = fillIfEmpty(fiscal, "ASSINATURASAT", empresa.value(QStringLiteral("ASSINATURAAC")));
    const QString pastaLonga = fillIfEmpty(fiscal, "PATHSAT", empresa.value(QStringLiteral("CAMARQSAT")));
    // The default is for a row without a version. The answer is dropped, since VersaoSAT is read
    // straight from the row below.
    fillIfEmpty(fiscal, "VERSAOSAT", QStringLiteral("0.08"));

    // A value that did not fit is carried in the member while the row's column stays empty. That
    // is how ExcedemColunas comes to see it and can name its length.
    ACSign = valorOuLongo(fiscal, "ASSINATURASAT", assinaturaLonga);
    CaminhoArquivo = valorOuLongo(fiscal, "PATHSAT", pastaLonga);
    CodAtivacao = valorOuLongo(fiscal, "CODATIVACAOSAT", codigoLongo);
    VersaoSAT = fiscal.text(QStringLiteral("VERSAOSAT"));
}

// Null and the empty string both count as lacking. The numbers are a snapshot: after products
// change this must run again, or VerificacoesProdutos goes on giving the old ones.
void TInstalacao::CalculaCadastrosIncompletos()
{
    const ui::BusyCursor busy;
    CachedDataSet& aux = dmInstalacao->cdsAux;
    ProdSemNCM = countOf(aux, QStringLiteral("select count(codigo) as n from produto where ncm = '' or ncm is null"));
    ProdSemCFOPSAT =
        countOf(aux, QStringLiteral("select count(codigo) as n from produto where cfopsat = '' or cfopsat is null"));
    ProdSemICMSSAT = countOf(
        aux, QStringLiteral("select count(codigo) as n from produto where trib_icms_sat = '' or trib_icms_sat is null"));
    ProdSemUnidade =
        countOf(aux, QStringLiteral("select count(codigo) as n from produto where unidade = '' or unidade is null"));
}

QList<CampoObrigatorio> TInstalacao::VerificaEmissor(const QString& razao, const QString& cnpj,
                                                     const QString& ie) const
{
    QList<CampoObrigatorio> faltando;
    exige(faltando, razao, CampoObrigatorio::RazaoSocial);
    exige(faltando, cnpj, CampoObrigatorio::CNPJ);
    exige(faltando, ie, CampoObrigatorio::IE);
    return faltando;
}

// Judges the three values and keeps each acceptable one, even when another is missing. With chave
// empty and pasta filled, the result lists ChaveAtivacao, CodAtivacao keeps its old value and
// CaminhoArquivo takes the new one.
QList<CampoObrigatorio> TInstalacao::VerificaDadosSat(const QString& chave, const QString& pasta,
                                                      const QString& assinatura, const QString& ultimaFalha)
{
    QList<CampoObrigatorio> faltando;
    exige(faltando, chave, CampoObrigatorio::ChaveAtivacao);
    exige(faltando, pasta, CampoObrigatorio::CaminhoSAT);
    // One test decides both the report and the storing, so a failure text sitting in the signature
    // field is listed as missing and does not replace ACSign.
    const bool assinaturaOk = EhAssinatura(assinatura, ultimaFalha);
    if (!assinaturaOk)
        faltando.append(CampoObrigatorio::AssinaturaAC);
    if (!chave.isEmpty())
        CodAtivacao = chave;
    if (!pasta.isEmpty())
        CaminhoArquivo = pasta;
    if (assinaturaOk)
        ACSign = assinatura;
    return faltando;
}

QStringList TInstalacao::ExcedemColunas() const
{
    const CachedDataSet& fiscal = dmInstalacao->cdsConfigFiscal;
    QStringList excedem;
    // Without an open row there are no widths to compare with. The empty answer then means not
    // measured, not that the values fit.
    if (!fiscal.active())
        return excedem;
    const struct
    {
        CampoObrigatorio campo;
        const QString& valor;
        const char* coluna;
    } valores[] = {
        {CampoObrigatorio::ChaveAtivacao, CodAtivacao, "CODATIVACAOSAT"},
        {CampoObrigatorio::CaminhoSAT, CaminhoArquivo, "PATHSAT"},
        {CampoObrigatorio::AssinaturaAC, ACSign, "ASSINATURASAT"},
    };
    for (const auto& v : valores) {
        // A width of zero or less counts as no limit. Lengths are in QString's UTF-16 units: with
        // a width of 32, a value of 32 passes and one of 33 gives a line.
        const int largura = fiscal.field(QString::fromLatin1(v.coluna)).width;
        if (largura > 0 && v.valor.size() > largura)
            excedem << QStringLiteral("%1 tem %2 caracteres, e o campo %3 comporta %4.")
                           .arg(RotuloCampo(v.campo))
                           .arg(v.valor.size())
                           .arg(QString::fromLatin1(v.coluna))
                           .arg(largura);
    }
    return excedem;
}

QList<CampoObrigatorio> TInstalacao::VerificaImpressora(const QString& modelo, const QString& caminho)
{
    QList<CampoObrigatorio> faltando;
    exige(faltando, modelo, CampoObrigatorio::ModeloImpressora);
    exige(faltando, caminho, CampoObrigatorio::CaminhoImpressora);
    if (!modelo.isEmpty())
        ModeloImpressora = modelo;
    if (!caminho.isEmpty())
        CaminhoImpressora = caminho;
    return faltando;
}

// Rules out the known failure texts and nothing more: length and characters are not looked at
// here, that is ProblemaAssinatura's part. An empty ultimaFalha means there is no failed request
// to compare with.
bool TInstalacao::EhAssinatura(const QString& texto, const QString& ultimaFalha)
{
    // retornoAcSign of nothing is the client's text for an answer it could not read.
    return !texto.isEmpty() && texto != TextoFalhaInternet() && texto != retornoAcSign(QByteArray()) &&
           (ultimaFalha.isEmpty() || texto != ultimaFalha);
}

// Drops the characters of Unicode category Cc except the line feed. A carriage return goes too, so
// A, tab, B, CR, LF comes out as A, B, LF.
QString TInstalacao::SemControles(const QString& texto)
{
    QString limpo;
    limpo.reserve(texto.size());
    for (const QChar c : texto) {
        if (c.category() != QChar::Other_Control || c == QLatin1Char('\n'))
            limpo += c;
    }
    return limpo;
}

// For A, tab, B, CR, LF the lengths are 5 and 3 and the answer is 2; a Windows line ending thus
// counts as one control character.
int TInstalacao::ControlesNaAssinatura(const QString& texto)
{
    return int(texto.size() - SemControles(texto).size());
}

// Returns the first problem found, from the plainest to the most exact: foreign characters, then
// the length, then the decoding. A signature copied with a line break in it is told about the line
// break, not about being 345 characters long.
QString TInstalacao::ProblemaAssinatura(const QString& texto)
{
    // The kit's text is accepted before the tests of form, whatever it looks like. With none
    // configured, the first condition keeps an empty texto from matching the empty setting.
    const QString kit = app_settings::developmentKitSignature();
    if (!kit.isEmpty() && texto == kit)
        return QString();
    // 256 bytes are 85 groups of three and one byte over: 85 x 4 = 340 characters, plus 4 for the
    // last byte with its two equals signs, 344 in all.
    constexpr int kCaracteres = 344;
    constexpr int kBytes = 256;
    qsizetype alheios = 0;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        const bool base64 = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                            u == u'+' || u == u'/' || u == u'=';
        if (!base64)
            ++alheios;
    }
    if (alheios == 1) {
        return QStringLiteral("tem 1 caractere que não pertence a uma assinatura (um espaço, uma tabulação, uma "
                              "quebra de linha ou outro); apague-o ou peça a assinatura de novo.");
    }
    if (alheios > 1) {
        return QStringLiteral("tem %1 caracteres que não pertencem a uma assinatura (espaços, tabulações, quebras de "
                              "linha ou outros); apague-os ou peça a assinatura de novo.")
            .arg(alheios);
    }
    if (texto.size() != kCaracteres) {
        return QStringLiteral("tem %1 caracteres, e uma assinatura AC tem %2; confira se ela foi copiada inteira.")
            .arg(texto.size())
            .arg(kCaracteres);
    }
    // The right length and alphabet are not enough: 344 characters without padding decode to 258
    // bytes, and an equals sign in the middle makes the strict decoding fail. toLatin1 loses
    // nothing, because the text is known to be ASCII by now.
    const auto decodificada =
        QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificada || decodificada.decoded.size() != kBytes)
        return QStringLiteral("não é um texto base64 de %1 bytes, como a assinatura que o serviço de assinatura "
                              "gera; peça a assinatura de novo.")
            .arg(kBytes);
    return QString();
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a field is added. The empty text after it answers a value outside the enumeration.
QString TInstalacao::RotuloCampo(CampoObrigatorio campo)
{
    switch (campo) {
    case CampoObrigatorio::RazaoSocial:
        return QStringLiteral("Razão Social");
    case CampoObrigatorio::CNPJ:
        return QStringLiteral("CNPJ");
    case CampoObrigatorio::IE:
        return QStringLiteral("Inscrição Estadual");
    case CampoObrigatorio::ChaveAtivacao:
        return QStringLiteral("Chave de ativação");
    case CampoObrigatorio::CaminhoSAT:
        return QStringLiteral("Pasta dos arquivos do SAT");
    case CampoObrigatorio::AssinaturaAC:
        return QStringLiteral("Assinatura AC");
    case CampoObrigatorio::ModeloImpressora:
        return QStringLiteral("Modelo da impressora");
    case CampoObrigatorio::CaminhoImpressora:
        return QStringLiteral("Caminho da impressora");
    }
    return {};
}

QString TInstalacao::TextoCampoObrigatorio()
{
    return QStringLiteral("(Campo Obrigatório)");
}

// Zero and negative counts read as Ok; 3 with the NCM text reads "3 itens sem NCM cadastrado".
QString TInstalacao::TextoContagem(int vCount, const QString& vNome)
{
    return vCount < 1 ? QStringLiteral("Ok") : QString::number(vCount) + QStringLiteral(" itens ") + vNome;
}

// Until CalculaCadastrosIncompletos has run the counts are zero, which TextoContagem shows as Ok.
QList<TInstalacao::VerificacaoProduto> TInstalacao::VerificacoesProdutos() const
{
    return {
        {QStringLiteral("Verificando Unidade dos Produtos:"), QStringLiteral("sem unidade cadastrada"), ProdSemUnidade},
        {QStringLiteral("Verificando NCM dos Produtos:"), QStringLiteral("sem NCM cadastrado"), ProdSemNCM},
        {QStringLiteral("Verificando CFOP dos Produtos:"), QStringLiteral("sem CFOP cadastrado"), ProdSemCFOPSAT},
        {QStringLiteral("Verificando ICMS dos Produtos:"), QStringLiteral("sem ICMS cadastrado"), ProdSemICMSSAT},
    };
}

QString TInstalacao::TextoFalhaInternet()
{
    return QStringLiteral("Falha de conexão com a internet");
}

QString TInstalacao::RequisitaACSign(const QString& cnpj)
{
    return dmRestAtivacao->RequestAcSign(cnpjSemPontuacao(cnpj));
}

// Both sides lose their punctuation before they are compared, here and not in the SQL, so the
// table may hold a CNPJ in either form. Several companies may share one; choosing among them is
// left to the caller.
QList<int> TInstalacao::EmpresasDoCnpj(const QString& cnpj)
{
    QList<int> codigos;
    const QString procurado = cnpjSemPontuacao(cnpj);
    // An empty search would otherwise match each company that has no CNPJ.
    if (procurado.isEmpty())
        return codigos;
    CachedDataSet& aux = dmInstalacao->cdsAux;
    aux.close();
    aux.setCommandText(QStringLiteral("select codempresa, cnpj from empresa"));
    aux.open();
    for (aux.first(); !aux.eof(); aux.next()) {
        if (cnpjSemPontuacao(aux.text(QStringLiteral("cnpj")).trimmed()) == procurado)
            codigos.append(int(aux.value(QStringLiteral("codempresa")).toInt()));
    }
    aux.close();
    return codigos;
}

// Unlike AbreConfigFiscal, this fills nothing from the company and leaves the members alone,
// because they hold the values about to be saved.
void TInstalacao::reopenConfigFiscal()
{
    // A save after an earlier one in the same run: the record was applied and
    // closed, so read it again (it exists now) and write the values anew.
    CachedDataSet& fiscal = dmInstalacao->cdsConfigFiscal;
    fiscal.setParam(QStringLiteral("codempresa"), CodEmpresa);
    fiscal.open();
    if (fiscal.isEmpty()) {
        fiscal.append();
        fiscal.setValue(QStringLiteral("CODEMPRESA"), CodEmpresa);
    } else {
        fiscal.first();
        fiscal.edit();
    }
}

// The settings files come first, so an exception from one of them leaves before the row is
// touched. The members must already hold the checked values: a value is refused here only when its
// column does not take it.
bool TInstalacao::SalvaDados()
{
    const TConfigCaixa config;
    config.SetCodEmpresa(CodEmpresa);
    config.SetNomeEmpresa(RazaoSocial);
    config.SetSAT(SAT);
    // One flag drives both settings, so they agree after a save.
    config.SetNFCImpre(SAT);
    config.SetCaminhoSAT(CaminhoImpressora);
    config.SetImpressoraSAT(ModeloImpressora);
    config.SetImpressaoPrincipal(true);

    CachedDataSet& fiscal = dmInstalacao->cdsConfigFiscal;
    if (!fiscal.active())
        reopenConfigFiscal();
    fiscal.edit();
    MotivoFalha.clear();
    try {
        // A refused value throws here, before fGravaRegistros is reached; the settings files are
        // already written by then.
        fiscal.setValue(QStringLiteral("ASSINATURASAT"), ACSign);
        fiscal.setValue(QStringLiteral("CODATIVACAOSAT"), CodAtivacao);
        fiscal.setValue(QStringLiteral("PATHSAT"), CaminhoArquivo);
        fiscal.setValue(QStringLiteral("VERSAOSAT"), VersaoSAT);
    } catch (const DbError& recusa) {
        // Stored cut, the value would be another one: nothing is stored, and
        // the row stays in editing for the next attempt.
        MotivoFalha = recusa.message();
        return false;
    }
    return fGravaRegistros(fiscal, &MotivoFalha);
}

QString TInstalacao::CaminhoDllSat()
{
    return application_folder::file(QStringLiteral("dllsat.dll"));
}

biblioteca_sat::Verificacao TInstalacao::VerificaDllSat(const QString& vCam)
{
    biblioteca_sat::Verificacao verificacao =
        biblioteca_sat::verifica(vCam, app_settings::cashProgramBits(), QFileInfo(CaminhoDllSat()).absolutePath());
    // What the file says of itself passed; whether it finds what it needs is
    // the loader's to say, in the helper's process.
    QFile arquivo(vCam);
    // Four bytes are enough to tell an ELF file. A Windows library keeps the verdict of the file
    // check alone, and so does a file that was refused or cannot be opened: the loader is not
    // asked about it.
    if (verificacao.aprovada() && arquivo.open(QIODevice::ReadOnly) && leitor_elf::ehElf(arquivo.read(4))) {
        if (const QString motivo = equipamento_sat::carregamento(vCam); !motivo.isEmpty())
            verificacao.problemas << motivo;
    }
    return verificacao;
}

// Copies vCam over the installed library. Standard exceptions are turned into MotivoFalha too, so
// the caller has a single kind of failure to handle.
bool TInstalacao::EscreveDll(const QString& vCam)
{
    MotivoFalha.clear();
    const QString lerFonte = QStringLiteral("ler");
    const QString gravar = QStringLiteral("gravar");
    QFile source(vCam);
    if (!QFileInfo(vCam).isFile()) {
        // Opened only for the system's own words on why it is not there.
        source.open(QIODevice::ReadOnly);
        MotivoFalha = ui::fileFailureText(lerFonte, vCam, source);
        return false;
    }
    try {
        const QString vLoc = CaminhoDllSat();
        // Choosing the installed file itself succeeds with nothing to copy. The device's verdict
        // stays, because the library has not changed.
        if (asciiLower(vCam) == asciiLower(vLoc))
            return true;
        if (!source.open(QIODevice::ReadOnly)) {
            MotivoFalha = ui::fileFailureText(lerFonte, vCam, source);
            return false;
        }
        // Written beside the destination and moved over it: a failed copy
        // leaves an installed library as it was.
        QSaveFile target(vLoc);
        if (!target.open(QIODevice::WriteOnly)) {
            MotivoFalha = ui::fileFailureText(gravar, vLoc, target);
            return false;
        }
        while (!source.atEnd()) {
            // One mebibyte at a time: a file of 2.5 MiB takes three reads, the last of 512 KiB. An
            // empty read is a failure only when an error is set; otherwise atEnd decides.
            const QByteArray chunk = source.read(1 << 20);
            if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
                MotivoFalha = ui::fileFailureText(lerFonte, vCam, source);
                return false;
            }
            // A short write is retried: the next one fails with the reason.
            for (qint64 done = 0; done < chunk.size();) {
                const qint64 written = target.write(chunk.constData() + done, chunk.size() - done);
                if (written <= 0) {
                    MotivoFalha = ui::fileFailureText(gravar, vLoc, target);
                    return false;
                }
                done += written;
            }
        }
        // Until commit the data sits in a temporary file, which QSaveFile discards when one of the
        // returns above is taken.
        if (!target.commit()) {
            MotivoFalha = ui::fileFailureText(gravar, vLoc, target);
            return false;
        }
        // The device is now spoken to through another library.
        VereditoEquipamento.reset();
        return true;
    } catch (const std::exception& error) {
        MotivoFalha = ui::errorMessage(error);
        return false;
    }
}
