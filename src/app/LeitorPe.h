#pragma once

#include <QByteArrayView>
#include <QStringList>

#include <cstdint>

// Reads what a Windows executable image declares about itself, without loading
// it: machine, whether it is a library, the names it exports and the libraries
// it imports. Portable: the bytes come from the caller, nothing is run.
namespace leitor_pe {

constexpr std::uint16_t kMaquinaX86 = 0x014c;
constexpr std::uint16_t kMaquinaX64 = 0x8664;

enum class Situacao {
    Lida,
    // Not an executable image at all (no MZ header or no PE signature).
    NaoEImagem,
    // A header, table or name lies outside the file or runs past its end.
    Danificada,
};

struct Imagem
{
    Situacao situacao = Situacao::NaoEImagem;
    std::uint16_t maquina = 0;
    bool biblioteca = false;
    QStringList exportacoes;  // as stored, decorations included
    QStringList importacoes;  // library names as stored
};

// Every offset, RVA and count taken from the bytes is checked against them
// before use; a damaged image is reported, never read past.
Imagem le(QByteArrayView bytes);

} // namespace leitor_pe
