/*
 * Opens an ELF file through libelf, makes sure its headers stay within the file and only then
 * collects its class, machine, exported functions and needed libraries. In le, one pass over the
 * sections tests their bounds and a second hands the dynamic symbol table to leSimbolos and the
 * dynamic section to leNecessarias, which both walk their entries through paraCada. Arquivo holds
 * the open resources, so an early return releases them too. The last functions give the running
 * program's own class and machine in the same terms, for comparison with what le found.
 */
#include "app/LeitorElf.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <gelf.h>
#include <libelf.h>
#include <unistd.h>

#include <memory>

namespace leitor_elf {
namespace {

// The file descriptor and libelf's handle, closed together.
struct Arquivo
{
    int fd = -1;
    Elf* elf = nullptr;
    ~Arquivo()
    {
        // The handle goes first: libelf may still use the descriptor until elf_end.
        if (elf)
            elf_end(elf);
        if (fd >= 0)
            ::close(fd);
    }
};

// The -1 asks for the most recent libelf error, so call this right after the failure, before
// another libelf call replaces it.
QString motivoDaLibelf()
{
    return QString::fromLocal8Bit(elf_errmsg(-1));
}

// Each entry of a symbol or dynamic section, as libelf reads it.
template <typename Entrada, typename Le, typename Usa>
void paraCada(Elf_Scn* secao, const GElf_Shdr& cabecalho, Le le, Usa usa)
{
    Elf_Data* dados = elf_getdata(secao, nullptr);
    // The zero test also guards the division below.
    if (!dados || cabecalho.sh_entsize == 0)
        return;
    // A trailing partial entry is dropped: 50 bytes of 24-byte entries give 2.
    const size_t quantos = cabecalho.sh_size / cabecalho.sh_entsize;
    for (size_t i = 0; i < quantos; ++i) {
        Entrada entrada;
        if (le(dados, int(i), &entrada))
            usa(entrada);
    }
}

void leSimbolos(Elf* elf, Elf_Scn* secao, const GElf_Shdr& cabecalho, Biblioteca& biblioteca)
{
    paraCada<GElf_Sym>(secao, cabecalho, gelf_getsym, [&](const GElf_Sym& simbolo) {
        const int tipo = GELF_ST_TYPE(simbolo.st_info);
        const int ligacao = GELF_ST_BIND(simbolo.st_info);
        // Undefined symbols are what the library wants from others, and local ones cannot be
        // called from outside; both stay out, as do data symbols.
        if (simbolo.st_shndx == SHN_UNDEF || tipo != STT_FUNC || (ligacao != STB_GLOBAL && ligacao != STB_WEAK))
            return;
        // sh_link is the index of the string table that holds this section's names; a name libelf
        // cannot resolve is skipped.
        if (const char* nome = elf_strptr(elf, cabecalho.sh_link, simbolo.st_name))
            biblioteca.exportadas << QString::fromLatin1(nome);
    });
}

void leNecessarias(Elf* elf, Elf_Scn* secao, const GElf_Shdr& cabecalho, Biblioteca& biblioteca)
{
    // For DT_NEEDED, d_val is not the name itself but its offset in the linked string table.
    paraCada<GElf_Dyn>(secao, cabecalho, gelf_getdyn, [&](const GElf_Dyn& entrada) {
        if (entrada.d_tag != DT_NEEDED)
            return;
        if (const char* nome = elf_strptr(elf, cabecalho.sh_link, entrada.d_un.d_val))
            biblioteca.necessarias << QString::fromLatin1(nome);
    });
}

} // namespace

bool ehElf(const QByteArray& inicio)
{
    // The literal is split because "\x7FE" would take the E as another hexadecimal digit.
    return inicio.startsWith("\x7F" "ELF");
}

std::optional<Biblioteca> le(const QString& caminho, QString& problema)
{
    // libelf requires this call before elf_begin, which fails without it.
    elf_version(EV_CURRENT);
    Arquivo arquivo;
    arquivo.fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (arquivo.fd < 0) {
        problema = QStringLiteral("Não foi possível ler o arquivo %1.").arg(caminho);
        return std::nullopt;
    }
    arquivo.elf = elf_begin(arquivo.fd, ELF_C_READ, nullptr);
    GElf_Ehdr cabecalho;
    // The tests run in this order because the later ones need a valid handle; a static archive
    // opens in libelf but is refused by its kind.
    if (!arquivo.elf || elf_kind(arquivo.elf) != ELF_K_ELF || !gelf_getehdr(arquivo.elf, &cabecalho)) {
        problema = QStringLiteral("%1 não é uma biblioteca deste sistema (ELF): %2").arg(caminho, motivoDaLibelf());
        return std::nullopt;
    }
    // libelf reads what the headers promise lazily: a file cut short (a copy
    // that stopped half-way) must not pass for a library with nothing in it.
    struct stat info{};
    // If fstat fails the size counts as 0, so anything the headers promise lies past the end.
    const quint64 tamanho = ::fstat(arquivo.fd, &info) == 0 ? quint64(info.st_size) : 0;
    // Subtracting avoids a sum that could wrap. With 1000 bytes, a start of 900 and a length of
    // 200: 200 > 100, so it is past the end.
    const auto alemDoFim = [tamanho](quint64 inicio, quint64 comprimento) {
        return inicio > tamanho || comprimento > tamanho - inicio;
    };
    // Both factors have 16 bits; one is widened first so that the product cannot overflow an int.
    bool cortado = alemDoFim(cabecalho.e_shoff, quint64(cabecalho.e_shnum) * cabecalho.e_shentsize) ||
                   alemDoFim(cabecalho.e_phoff, quint64(cabecalho.e_phnum) * cabecalho.e_phentsize);
    for (Elf_Scn* secao = elf_nextscn(arquivo.elf, nullptr); secao && !cortado; secao = elf_nextscn(arquivo.elf, secao)) {
        GElf_Shdr secaoCabecalho;
        // SHT_NOBITS sections, such as .bss, have a size in memory but no bytes in the file, so
        // their size proves nothing about it.
        cortado = gelf_getshdr(secao, &secaoCabecalho) && secaoCabecalho.sh_type != SHT_NOBITS &&
                  alemDoFim(secaoCabecalho.sh_offset, secaoCabecalho.sh_size);
    }
    if (cortado) {
        problema = QStringLiteral("%1 está danificado ou incompleto.").arg(caminho);
        return std::nullopt;
    }
    Biblioteca biblioteca;
    const int classe = gelf_getclass(arquivo.elf);
    biblioteca.bits = classe == ELFCLASS32 ? 32 : classe == ELFCLASS64 ? 64 : 0;
    biblioteca.maquina = cabecalho.e_machine;
    biblioteca.compartilhada = cabecalho.e_type == ET_DYN;
    for (Elf_Scn* secao = elf_nextscn(arquivo.elf, nullptr); secao; secao = elf_nextscn(arquivo.elf, secao)) {
        GElf_Shdr secaoCabecalho;
        if (!gelf_getshdr(secao, &secaoCabecalho))
            continue;
        if (secaoCabecalho.sh_type == SHT_DYNSYM)
            leSimbolos(arquivo.elf, secao, secaoCabecalho, biblioteca);
        else if (secaoCabecalho.sh_type == SHT_DYNAMIC)
            leNecessarias(arquivo.elf, secao, secaoCabecalho, biblioteca);
    }
    return biblioteca;
}

int bitsDestePrograma()
{
    // For example, 8-byte pointers give 64.
    return int(sizeof(void*) * 8);
}

// Chosen when the program is compiled; EM_NONE on an architecture not listed here.
int maquinaDestePrograma()
{
#if defined(__x86_64__)
    return EM_X86_64;
#elif defined(__i386__)
    return EM_386;
#elif defined(__aarch64__)
    return EM_AARCH64;
#elif defined(__arm__)
    return EM_ARM;
#else
    return EM_NONE;
#endif
}

QString nomeDaMaquina(int maquina)
{
    switch (maquina) {
    case EM_X86_64:
        return QStringLiteral("x86-64 (64 bits)");
    case EM_386:
        return QStringLiteral("x86 (32 bits)");
    case EM_AARCH64:
        return QStringLiteral("ARM de 64 bits");
    case EM_ARM:
        return QStringLiteral("ARM de 32 bits");
    default:
        return QStringLiteral("processador de código %1").arg(maquina);
    }
}

} // namespace leitor_elf
