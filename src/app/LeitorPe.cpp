/*
 * Parses a PE image held in memory into its machine, its kind and its exported and imported names.
 * Leitor::le checks the two signatures, then loads the section table, the first two data
 * directories and the names they lead to. Tables refer to each other by RVA, an address relative
 * to the loaded image, which deslocamento turns into a file offset with the help of m_secoes; the
 * sections must therefore be read before the directories' tables. A structure that does not fit
 * throws Danificada, which le catches and reports as a damaged image.
 */
#include "app/LeitorPe.h"

#include <optional>
#include <vector>

namespace leitor_pe {

namespace {

// The bit of the COFF characteristics that marks a DLL.
constexpr std::uint16_t kArquivoDll = 0x2000;
// The optional header's magic number tells the 32-bit layout from the 64-bit one (PE32+), which
// puts later fields at other offsets.
constexpr std::uint16_t kPe32 = 0x10b;
constexpr std::uint16_t kPe32Mais = 0x20b;
// Positions in the data directory array, fixed by the PE format.
constexpr std::uint32_t kDiretorioExportacao = 0;
constexpr std::uint32_t kDiretorioImportacao = 1;

// A section's place in memory and in the file, held in 64 bits so that sums of the file's 32-bit
// values cannot wrap. After leSecoes, tamanhoNoArquivo counts only the stored bytes that also
// exist in memory.
struct Secao
{
    std::uint64_t enderecoVirtual;
    std::uint64_t tamanhoVirtual;
    std::uint64_t inicioNoArquivo;
    std::uint64_t tamanhoNoArquivo;
};

// Where a table lies in the loaded image; both fields zero mean the image has no such table.
struct Diretorio
{
    std::uint32_t rva = 0;
    std::uint32_t tamanho = 0;
};

// Bounds-checked little-endian reads; all arithmetic in 64 bits so that no
// value from the file can wrap an offset back inside it.
class Bytes
{
public:
    // Only a view is kept, so the caller's bytes must outlive this object.
    explicit Bytes(QByteArrayView dados) : m_dados(dados) {}

    std::uint64_t tamanho() const { return static_cast<std::uint64_t>(m_dados.size()); }
    bool contem(std::uint64_t inicio, std::uint64_t quantos) const
    {
        // With 100 bytes, a start of 90 and 20 wanted: 20 > 10, so it does not fit. The first test
        // keeps the subtraction from going below zero.
        return inicio <= tamanho() && quantos <= tamanho() - inicio;
    }

    std::optional<std::uint64_t> le(std::uint64_t inicio, int largura) const
    {
        if (!contem(inicio, static_cast<std::uint64_t>(largura)))
            return std::nullopt;
        std::uint64_t valor = 0;
        // From the last byte to the first, since the lowest comes first in the file: 4D 5A gives
        // 0x5A, then 0x5A4D.
        for (int i = largura - 1; i >= 0; --i)
            valor = (valor << 8) | static_cast<std::uint8_t>(m_dados[static_cast<qsizetype>(inicio) + i]);
        return valor;
    }

    // A NUL-terminated name that ends before `limite` (and inside the file).
    // Control characters belong in no name the loader accepts; shown to the
    // user they could forge lines of their own.
    std::optional<QString> texto(std::uint64_t inicio, std::uint64_t limite) const
    {
        limite = std::min(limite, tamanho());
        for (std::uint64_t fim = inicio; fim < limite; ++fim) {
            const auto byte = static_cast<std::uint8_t>(m_dados[static_cast<qsizetype>(fim)]);
            // A NUL at the very start gives an empty name, which is still a valid result.
            if (byte == 0)
                return QString::fromLatin1(m_dados.sliced(static_cast<qsizetype>(inicio),
                                                          static_cast<qsizetype>(fim - inicio)));
            if (byte < 0x20 || byte == 0x7f)
                return std::nullopt;
        }
        return std::nullopt;
    }

private:
    QByteArrayView m_dados;
};

// Thrown at the first structure that does not fit, and caught in Leitor::le; it carries no detail.
struct Danificada
{
};

class Leitor
{
public:
    explicit Leitor(QByteArrayView dados) : m_bytes(dados) {}

    // Reads or throws, so that the table code can chain reads without testing each one.
    std::uint64_t ler(std::uint64_t inicio, int largura) const
    {
        const auto valor = m_bytes.le(inicio, largura);
        if (!valor)
            throw Danificada{};
        return *valor;
    }

    // The file offset of `quantos` bytes at `rva`, all of them stored in the
    // file within one section.
    std::uint64_t deslocamento(std::uint64_t rva, std::uint64_t quantos) const
    {
        for (const Secao& secao : m_secoes) {
            if (rva < secao.enderecoVirtual)
                continue;
            const std::uint64_t dentro = rva - secao.enderecoVirtual;
            // A section at RVA 0x1000 stored at 0x400 with 0x200 bytes puts RVA 0x1010 at 0x410.
            // An address in the part of a section that exists only in memory matches nothing and
            // ends in the throw.
            if (dentro < secao.tamanhoNoArquivo && quantos <= secao.tamanhoNoArquivo - dentro)
                return secao.inicioNoArquivo + dentro;
        }
        throw Danificada{};
    }

    // The name at `rva`, ending inside its section.
    QString nome(std::uint64_t rva) const
    {
        // Asking for one byte proves that the name's start is stored; where it ends is not known
        // yet, so the section's end becomes the limit for the search.
        const std::uint64_t inicio = deslocamento(rva, 1);
        for (const Secao& secao : m_secoes) {
            if (inicio >= secao.inicioNoArquivo && inicio < secao.inicioNoArquivo + secao.tamanhoNoArquivo) {
                if (const auto texto = m_bytes.texto(inicio, secao.inicioNoArquivo + secao.tamanhoNoArquivo))
                    return *texto;
            }
        }
        throw Danificada{};
    }

    Imagem le()
    {
        // A new Imagem already says NaoEImagem, so the plain early returns below report that.
        Imagem imagem;
        const auto mz = m_bytes.le(0, 2);
        if (!mz || *mz != 0x5a4d)  // "MZ"
            return imagem;
        // The MS-DOS header keeps the PE header's offset at 0x3c. From here on a file too short
        // counts as damaged, since it did start with MZ.
        const auto inicioPe = m_bytes.le(0x3c, 4);
        if (!inicioPe) {
            imagem.situacao = Situacao::Danificada;
            return imagem;
        }
        const auto assinatura = m_bytes.le(*inicioPe, 4);
        if (!assinatura) {
            imagem.situacao = Situacao::Danificada;
            return imagem;
        }
        if (*assinatura != 0x00004550)  // "PE\0\0": an MS-DOS program or something else
            return imagem;
        try {
            // The COFF header follows the 4-byte signature and takes 20 bytes: machine at 0,
            // number of sections at 2, optional header's size at 16, flags at 18. The optional
            // header comes next, then the section table.
            const std::uint64_t coff = *inicioPe + 4;
            imagem.maquina = static_cast<std::uint16_t>(ler(coff, 2));
            const std::uint64_t numeroSecoes = ler(coff + 2, 2);
            const std::uint64_t tamanhoOpcional = ler(coff + 16, 2);
            imagem.biblioteca = (ler(coff + 18, 2) & kArquivoDll) != 0;
            const std::uint64_t opcional = coff + 20;
            leSecoes(opcional + tamanhoOpcional, numeroSecoes);
            const std::vector<Diretorio> diretorios = leDiretorios(opcional, tamanhoOpcional);
            // An image may declare fewer directories; the matching list then stays empty.
            if (diretorios.size() > kDiretorioExportacao)
                imagem.exportacoes = leExportacoes(diretorios[kDiretorioExportacao]);
            if (diretorios.size() > kDiretorioImportacao)
                imagem.importacoes = leImportacoes(diretorios[kDiretorioImportacao]);
            imagem.situacao = Situacao::Lida;
        } catch (const Danificada&) {
            // Fields filled before the failure are discarded, so a damaged image never shows half
            // a result.
            imagem = Imagem{};
            imagem.situacao = Situacao::Danificada;
        }
        return imagem;
    }

private:
    void leSecoes(std::uint64_t inicio, std::uint64_t quantas)
    {
        // Each section header takes 40 bytes; the count comes from a 16-bit field, so the product
        // stays small.
        if (!m_bytes.contem(inicio, quantas * 40))
            throw Danificada{};
        for (std::uint64_t i = 0; i < quantas; ++i) {
            const std::uint64_t cabecalho = inicio + i * 40;
            // In the order of Secao's fields, which is not the file's: virtual address at 12,
            // virtual size at 8, file offset at 20, stored size at 16.
            Secao secao{ler(cabecalho + 12, 4), ler(cabecalho + 8, 4), ler(cabecalho + 20, 4), ler(cabecalho + 16, 4)};
            // A section cut short means the file was cut short: the loader
            // would refuse it even when the part we read is intact.
            if (secao.tamanhoNoArquivo > 0 && !m_bytes.contem(secao.inicioNoArquivo, secao.tamanhoNoArquivo))
                throw Danificada{};
            // Bytes past the section's size in memory are not part of it.
            if (secao.tamanhoVirtual > 0)
                secao.tamanhoNoArquivo = std::min(secao.tamanhoNoArquivo, secao.tamanhoVirtual);
            // With 0x200 bytes stored and 0x150 in memory, the section is kept with 0x150.
            m_secoes.push_back(secao);
        }
    }

    std::vector<Diretorio> leDiretorios(std::uint64_t opcional, std::uint64_t tamanhoOpcional) const
    {
        std::uint64_t contagem = 0;
        switch (ler(opcional, 2)) {
        case kPe32:
            contagem = 92;
            break;
        case kPe32Mais:
            contagem = 108;
            break;
        default:
            throw Danificada{};
        }
        const std::uint64_t quantos = ler(opcional + contagem, 4);
        const std::uint64_t primeiro = contagem + 4;
        // For PE32 the entries start at 96, so an optional header of 224 bytes has room for (224 -
        // 96) / 8 = 16. The first test keeps the subtraction from wrapping.
        if (primeiro > tamanhoOpcional || quantos > (tamanhoOpcional - primeiro) / 8)
            throw Danificada{};
        std::vector<Diretorio> diretorios;
        // Only the export and import directories are used, and they are the first two.
        for (std::uint64_t i = 0; i < std::min<std::uint64_t>(quantos, 2); ++i) {
            const std::uint64_t entrada = opcional + primeiro + i * 8;
            diretorios.push_back({static_cast<std::uint32_t>(ler(entrada, 4)), static_cast<std::uint32_t>(ler(entrada + 4, 4))});
        }
        return diretorios;
    }

    QStringList leExportacoes(const Diretorio& diretorio) const
    {
        QStringList nomes;
        if (diretorio.rva == 0 && diretorio.tamanho == 0)
            return nomes;
        // The export directory takes 40 bytes, with the number of names at 24 and the RVA of the
        // array of name pointers at 32. Functions exported by ordinal alone have no entry there.
        const std::uint64_t tabela = deslocamento(diretorio.rva, 40);
        const std::uint64_t quantos = ler(tabela + 24, 4);
        // The whole array must fit in one section, which bounds the count before the loop trusts
        // it.
        const std::uint64_t ponteiros = deslocamento(ler(tabela + 32, 4), quantos * 4);
        for (std::uint64_t i = 0; i < quantos; ++i)
            nomes << nome(ler(ponteiros + i * 4, 4));
        return nomes;
    }

    QStringList leImportacoes(const Diretorio& diretorio) const
    {
        QStringList nomes;
        if (diretorio.rva == 0 && diretorio.tamanho == 0)
            return nomes;
        // The list ends at an all-zero descriptor, which must itself be there.
        for (std::uint64_t rva = diretorio.rva;; rva += 20) {
            // Import descriptors take 20 bytes each. The directory's size is not used as a limit:
            // without the closing descriptor, the walk ends when the address leaves the sections
            // and deslocamento throws.
            const std::uint64_t descritor = deslocamento(rva, 20);
            bool vazio = true;
            for (int campo = 0; campo < 5; ++campo)
                vazio = vazio && ler(descritor + campo * 4, 4) == 0;
            if (vazio)
                return nomes;
            // The RVA of the library's name is at 12 in the descriptor.
            nomes << nome(ler(descritor + 12, 4));
        }
    }

    Bytes m_bytes;
    // In the table's order; where sections overlap, deslocamento takes the first that fits.
    std::vector<Secao> m_secoes;
};

} // namespace

Imagem le(QByteArrayView bytes)
{
    // A new Leitor for each call, since leSecoes appends to its sections.
    return Leitor(bytes).le();
}

} // namespace leitor_pe
