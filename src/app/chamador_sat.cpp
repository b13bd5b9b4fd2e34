// Drives the SAT maker's library in a process of its own, so that a library
// that crashes or hangs ends this program, never the assistant. Free of Qt,
// so that it also builds for Windows with MinGW-w64 (and for 32 bits, to load
// a 32-bit maker's DLL from a 64-bit assistant).
//
//   chamador-sat <biblioteca> [cdecl|stdcall]
//
// It loads the library with the system's own loader and looks up every
// function of the interface, then answers one request per line on standard
// input, one line each on standard output:
//   started:   "PRONTO" and, for each function the library lacks, a tab and
//              its name; or "ERRO" a tab and the loader's own reason, then exits 3
//   request:   the function's name, then its arguments, tab-separated; a
//              number in decimal, a text in hexadecimal (any bytes may pass)
//   answer:    "CHAMANDO" and the name as the call begins, then "RESPOSTA", a
//              tab and the reply's bytes in hexadecimal; or "RECUSADO", a tab
//              and why the request was not made (an unknown or missing
//              function, arguments of the wrong kind)
// The library owns the reply's buffer and may reuse it at the next call, so
// it is copied at once; calls never overlap.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <variant>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

#if defined(_WIN32) && defined(__i386__)
#define CHAMADOR_STDCALL __stdcall
#else
// Every other platform has one calling convention.
#define CHAMADOR_STDCALL
#endif

// The interface's functions and their parameters after the session number:
// 's' a text, 'i' a number.
const std::map<std::string, std::string>& funcoesDaInterface()
{
    static const std::map<std::string, std::string> funcoes{
        {"AtivarSAT", "issi"},
        {"ComunicarCertificadoICPBRASIL", "ss"},
        {"EnviarDadosVenda", "ss"},
        {"CancelarUltimaVenda", "sss"},
        {"ConsultarSAT", ""},
        {"TesteFimAFim", "ss"},
        {"ConsultarStatusOperacional", "s"},
        {"ConsultarNumeroSessao", "si"},
        {"ConfigurarInterfaceDeRede", "ss"},
        {"AssociarAssinatura", "sss"},
        {"AtualizarSoftwareSAT", "s"},
        {"ExtrairLogs", "s"},
        {"BloquearSAT", "s"},
        {"DesbloquearSAT", "s"},
        {"TrocarCodigoDeAtivacao", "siss"},
        {"ConsultarUltimaSessaoFiscal", "s"},
    };
    return funcoes;
}

using Argumento = std::variant<int, std::string>;

#ifdef _WIN32
using Biblioteca = HMODULE;

std::string ultimoErro()
{
    char texto[512] = {};
    const DWORD codigo = GetLastError();
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, codigo, 0, texto,
                   sizeof texto, nullptr);
    return "Windows " + std::to_string(codigo) + ": " + texto;
}

Biblioteca carrega(const char* caminho, std::string& erro)
{
    // The maker's companion DLLs are looked for beside its library.
    Biblioteca biblioteca = LoadLibraryExA(caminho, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!biblioteca)
        erro = ultimoErro();
    return biblioteca;
}

void* procura(Biblioteca biblioteca, const char* nome)
{
    return reinterpret_cast<void*>(GetProcAddress(biblioteca, nome));
}
#else
using Biblioteca = void*;

Biblioteca carrega(const char* caminho, std::string& erro)
{
    Biblioteca biblioteca = dlopen(caminho, RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) {
        const char* motivo = dlerror();
        erro = motivo ? motivo : "";
    }
    return biblioteca;
}

void* procura(Biblioteca biblioteca, const char* nome)
{
    return dlsym(biblioteca, nome);
}
#endif

std::string emHexadecimal(const char* bytes, size_t tamanho)
{
    static const char digitos[] = "0123456789abcdef";
    std::string texto;
    texto.reserve(tamanho * 2);
    for (size_t i = 0; i < tamanho; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        texto += digitos[byte >> 4];
        texto += digitos[byte & 0x0F];
    }
    return texto;
}

bool deHexadecimal(const std::string& texto, std::string& bytes)
{
    if (texto.size() % 2 != 0)
        return false;
    bytes.clear();
    for (size_t i = 0; i < texto.size(); i += 2) {
        char* fim = nullptr;
        const std::string par = texto.substr(i, 2);
        const long byte = std::strtol(par.c_str(), &fim, 16);
        if (fim != par.c_str() + 2)
            return false;
        bytes += static_cast<char>(byte);
    }
    return true;
}

bool numero(const std::string& texto, int& valor)
{
    char* fim = nullptr;
    const long lido = std::strtol(texto.c_str(), &fim, 10);
    if (texto.empty() || *fim != '\0' || lido < -2147483647L - 1 || lido > 2147483647L)
        return false;
    valor = static_cast<int>(lido);
    return true;
}

std::vector<std::string> campos(const std::string& linha)
{
    std::vector<std::string> lista;
    size_t inicio = 0;
    for (;;) {
        const size_t tab = linha.find('\t', inicio);
        lista.push_back(linha.substr(inicio, tab - inicio));
        if (tab == std::string::npos)
            return lista;
        inicio = tab + 1;
    }
}

// The call itself, through a pointer of the exact type the function has.
template <typename... Parametros>
const char* chama(void* funcao, bool stdcall, Parametros... parametros)
{
#if defined(_WIN32) && defined(__i386__)
    if (stdcall)
        return reinterpret_cast<const char*(CHAMADOR_STDCALL*)(Parametros...)>(funcao)(parametros...);
#else
    (void)stdcall;
#endif
    return reinterpret_cast<const char* (*)(Parametros...)>(funcao)(parametros...);
}

const char* chamaComAssinatura(void* f, bool sc, const std::string& tipos, std::vector<Argumento>& a)
{
    const auto i = [&a](size_t n) { return std::get<int>(a[n]); };
    const auto s = [&a](size_t n) { return const_cast<char*>(std::get<std::string>(a[n]).c_str()); };
    if (tipos == "")
        return chama(f, sc, i(0));
    if (tipos == "s")
        return chama(f, sc, i(0), s(1));
    if (tipos == "ss")
        return chama(f, sc, i(0), s(1), s(2));
    if (tipos == "sss")
        return chama(f, sc, i(0), s(1), s(2), s(3));
    if (tipos == "si")
        return chama(f, sc, i(0), s(1), i(2));
    if (tipos == "issi")
        return chama(f, sc, i(0), i(1), s(2), s(3), i(4));
    if (tipos == "siss")
        return chama(f, sc, i(0), s(1), i(2), s(3), s(4));
    return nullptr;
}

// The request's arguments as the function takes them; false when they are not.
bool argumentos(const std::vector<std::string>& pedido, const std::string& tipos, std::vector<Argumento>& lista)
{
    if (pedido.size() != tipos.size() + 2)
        return false;
    int sessao = 0;
    if (!numero(pedido[1], sessao))
        return false;
    lista.assign(1, sessao);
    for (size_t n = 0; n < tipos.size(); ++n) {
        const std::string& campo = pedido[n + 2];
        if (tipos[n] == 'i') {
            int valor = 0;
            if (!numero(campo, valor))
                return false;
            lista.emplace_back(valor);
        } else {
            std::string bytes;
            if (!deHexadecimal(campo, bytes))
                return false;
            lista.emplace_back(bytes);
        }
    }
    return true;
}

void responde(const std::string& linha)
{
    std::fputs((linha + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "cdecl") != 0 && std::strcmp(argv[2], "stdcall") != 0)) {
        std::fputs("uso: chamador-sat <biblioteca> [cdecl|stdcall]\n", stderr);
        return 2;
    }
    const bool stdcall = argc == 3 && std::strcmp(argv[2], "stdcall") == 0;
    std::string erro;
    const Biblioteca biblioteca = carrega(argv[1], erro);
    if (!biblioteca) {
        responde("ERRO\t" + erro);
        return 3;
    }
    std::map<std::string, void*> encontradas;
    std::string pronto = "PRONTO";
    for (const auto& [nome, tipos] : funcoesDaInterface()) {
        if (void* funcao = procura(biblioteca, nome.c_str()))
            encontradas[nome] = funcao;
        else
            pronto += "\t" + nome;
    }
    responde(pronto);

    std::string linha;
    while (std::getline(std::cin, linha)) {
        if (!linha.empty() && linha.back() == '\r')
            linha.pop_back();
        const std::vector<std::string> pedido = campos(linha);
        const auto tipos = funcoesDaInterface().find(pedido[0]);
        const auto funcao = encontradas.find(pedido[0]);
        std::vector<Argumento> lista;
        if (tipos == funcoesDaInterface().end() || funcao == encontradas.end()) {
            responde("RECUSADO\tfunção desconhecida ou ausente: " + pedido[0]);
            continue;
        }
        if (!argumentos(pedido, tipos->second, lista)) {
            responde("RECUSADO\targumentos inválidos para " + pedido[0]);
            continue;
        }
        // Said before the call, so a crash inside it is known to be there.
        responde("CHAMANDO\t" + pedido[0]);
        const char* resposta = chamaComAssinatura(funcao->second, stdcall, tipos->second, lista);
        responde("RESPOSTA\t" + (resposta ? emHexadecimal(resposta, std::strlen(resposta)) : std::string()));
    }
    return 0;
}
