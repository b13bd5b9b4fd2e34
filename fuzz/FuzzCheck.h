#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A property the input broke: said on stderr and stopped with abort(), so
// libFuzzer keeps the input and the corpus replay fails.
inline void fuzzCheck(bool holds, const char* property, const QString& detail = QString())
{
    if (holds)
        return;
    std::fprintf(stderr, "Propriedade violada: %s\n%s\n", property, detail.toUtf8().constData());
    std::abort();
}

inline QByteArray fuzzBytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}
