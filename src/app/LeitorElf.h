#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What a library of this system (ELF) says of itself, read with elfutils'
// libelf: its class and machine, the functions it exports and the libraries
// it needs. The loader still has the last word; this lets the assistant say
// what is wrong before anything is loaded.
namespace leitor_elf {

struct Biblioteca
{
    int bits = 0;         // 32 or 64; 0 for another class
    int maquina = 0;      // e_machine: EM_386, EM_X86_64, EM_AARCH64...
    bool compartilhada = false;  // a shared object, not a program or an object file
    QStringList exportadas;      // defined functions of the dynamic symbol table
    QStringList necessarias;     // DT_NEEDED, in the file's order
};

// Whether the bytes start as an ELF file does.
bool ehElf(const QByteArray& inicio);

// Reads the file; none when it is not an ELF file libelf can read, with the
// reason in `problema` (Portuguese).
std::optional<Biblioteca> le(const QString& caminho, QString& problema);

// This program's own class and machine, which a library it loads must share.
int bitsDestePrograma();
int maquinaDestePrograma();
// The machine's name for the user ("x86-64", "x86 (32 bits)", "ARM 64"...).
QString nomeDaMaquina(int maquina);

} // namespace leitor_elf
