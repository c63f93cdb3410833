/*
 * Converts text to and from CP932 with iconv. Decoding runs the bytes through a per-thread
 * converter, while encoding and measuring use a table of all BMP characters, filled once from that
 * converter. Both first map certain characters to the form CP932 holds, so the length, the check
 * and the encoded bytes agree with one another. Text is walked by code point, which keeps
 * surrogate pairs whole.
 */
#include "platform/TextCodec.h"

#include <iconv.h>

#include <array>
#include <bitset>
#include <cerrno>
#include <mutex>

namespace zv::cp932 {
namespace {

// Linux form -> CP932 form.
struct Mapping { char32_t from; char32_t to; };
// Every target is in the BMP, which charLength() and encode() rely on when they index the table
// with the result.
constexpr std::array<Mapping, 8> kNormalize{{
    {0x301C, 0xFF5E}, // WAVE DASH -> FULLWIDTH TILDE
    {0x2016, 0x2225}, // DOUBLE VERTICAL LINE -> PARALLEL TO
    {0x2212, 0xFF0D}, // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
    {0x00A2, 0xFFE0}, // CENT SIGN -> FULLWIDTH CENT SIGN
    {0x00A3, 0xFFE1}, // POUND SIGN -> FULLWIDTH POUND SIGN
    {0x00AC, 0xFFE2}, // NOT SIGN -> FULLWIDTH NOT SIGN
    {0x2014, 0x2015}, // EM DASH -> HORIZONTAL BAR
    {0x00A6, 0xFFE4}, // BROKEN BAR -> FULLWIDTH BROKEN BAR
}};

char32_t normalizeChar(char32_t c)
{
    for (const auto& m : kNormalize)
        if (m.from == c)
            return m.to;
    return c;
}

// Owns two iconv descriptors, one for each direction. They carry conversion state and are closed
// in the destructor, so copying is disabled.
class Converter {
public:
    Converter()
        : m_toCp(iconv_open("CP932", "UTF-8")), m_fromCp(iconv_open("UTF-8", "CP932")) {}
    ~Converter()
    {
        if (m_toCp != reinterpret_cast<iconv_t>(-1)) iconv_close(m_toCp);
        if (m_fromCp != reinterpret_cast<iconv_t>(-1)) iconv_close(m_fromCp);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts one code point; returns the number of bytes written (0 = none).
    int encodeOne(char32_t cp, char out[4])
    {
        QByteArray utf8 = QString::fromUcs4(&cp, 1).toUtf8();
        // A call with null buffers resets the descriptor, so a failed character cannot affect the
        // next one.
        iconv(m_toCp, nullptr, nullptr, nullptr, nullptr);
        char* in = utf8.data();
        size_t inLeft = size_t(utf8.size());
        char* o = out;
        size_t outLeft = 4;
        // A character counts when iconv accepts it and uses up all its input; otherwise 0 marks it
        // as not encodable.
        if (iconv(m_toCp, &in, &inLeft, &o, &outLeft) == size_t(-1) || inLeft != 0)
            return 0;
        return int(4 - outLeft);
    }

    QString decode(const QByteArray& bytes)
    {
        QByteArray out;
        // A starting size, not a limit: a double-byte character usually grows from two bytes to
        // three in UTF-8, but a half-width kana grows from one to three.
        out.reserve(bytes.size() * 3 / 2 + 4);
        iconv(m_fromCp, nullptr, nullptr, nullptr, nullptr);
        const char* in = bytes.constData();
        size_t inLeft = size_t(bytes.size());
        char buf[4096];
        while (inLeft > 0) {
            char* o = buf;
            size_t outLeft = sizeof buf;
            size_t r = iconv(m_fromCp, const_cast<char**>(&in), &inLeft, &o, &outLeft);
            out.append(buf, int(sizeof buf - outLeft));
            if (r == size_t(-1)) {
                // The buffer is full, not the input bad: iconv has moved `in` past what it
                // converted, so the loop goes on with an empty buffer.
                if (errno == E2BIG)
                    continue;
                // EILSEQ or EINVAL: skip one byte and mark it.
                out.append("\xEF\xBF\xBD");
                // iconv leaves `in` at the start of the bad sequence. Skipping one byte guarantees
                // progress and lets decoding pick up again soon: "A" followed by a lone 0x81 at
                // the end gives "A" and one U+FFFD.
                ++in;
                --inLeft;
                iconv(m_fromCp, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return QString::fromUtf8(out);
    }

private:
    iconv_t m_toCp;
    iconv_t m_fromCp;
};

// One converter per thread, because a descriptor's state must not be shared between threads
// running at once.
Converter& converter()
{
    thread_local Converter c;
    return c;
}

// Byte length of every BMP code point in CP932 (0 = not encodable), built once.
struct Table {
    std::array<unsigned char, 0x10000> len{};
    std::array<std::array<char, 2>, 0x10000> bytes{};
};

const Table& table()
{
    static Table* t = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        // Never deleted, so the table stays usable while other statics are destroyed at exit.
        // call_once makes other threads wait until it is filled.
        t = new Table;
        Converter& c = converter();
        for (char32_t cp = 0; cp < 0x10000; ++cp) {
            // Surrogates are not characters; their length stays 0, which makes a lone one count as
            // not encodable.
            if (cp >= 0xD800 && cp < 0xE000)
                continue;
            // The user-defined area F040-F9FC comes back from U+E000-U+E757,
            // so a file holding such a character is saved as it was read.
            char out[4];
            int n = c.encodeOne(cp, out);
            if (n == 1 || n == 2) {
                t->len[cp] = static_cast<unsigned char>(n);
                t->bytes[cp] = {out[0], n == 2 ? out[1] : '\0'};
            }
        }
        // Windows writes these two with their own single bytes.
        t->len[0x5C] = 1; t->bytes[0x5C] = {'\\', '\0'};
        t->len[0x7E] = 1; t->bytes[0x7E] = {'~', '\0'};
    });
    return *t;
}

// Calls f once per code point, passing a lone surrogate as its own value. The walk cannot be
// stopped early, so callbacks that want the first match must remember it themselves.
template <typename F>
void forEachCodePoint(const QString& text, F&& f)
{
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && p[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(p[i], p[i + 1]);
            ++i;
        }
        f(c);
    }
}

// Returns 1 or 2, or 0 when CP932 has no form. The test for 0x10000 must come before the lookup,
// since the table ends at 0xFFFF.
int charLength(char32_t c)
{
    if (c < 0x80)
        return 1;
    if (c >= 0x10000)
        return 0;
    return table().len[normalizeChar(c)];
}

} // namespace

QString decode(const QByteArray& bytes)
{
    return converter().decode(bytes);
}

QString normalize(const QString& text)
{
    QString out;
    out.reserve(text.size());
    forEachCodePoint(text, [&](char32_t c) {
        char32_t n = normalizeChar(c);
        out.append(QString::fromUcs4(&n, 1));
    });
    return out;
}

bool canEncode(const QString& text, QString* firstBad)
{
    bool ok = true;
    forEachCodePoint(text, [&](char32_t c) {
        // Testing ok first keeps firstBad at the first failure, as the walk continues to the end.
        if (ok && charLength(c) == 0) {
            ok = false;
            if (firstBad)
                *firstBad = QString::fromUcs4(&c, 1);
        }
    });
    return ok;
}

Encoded encode(const QString& text)
{
    Encoded r;
    // Two bytes for each UTF-16 unit is the upper limit, so the buffer need not grow.
    r.bytes.reserve(text.size() * 2);
    const Table& t = table();
    forEachCodePoint(text, [&](char32_t c) {
        if (c < 0x80) {
            r.bytes.append(char(c));
            return;
        }
        // WAVE DASH U+301C becomes U+FF5E here and is written as the bytes 81 60. Characters above
        // the BMP skip the mapping and get length 0 on the next line.
        char32_t n = c < 0x10000 ? normalizeChar(c) : c;
        int len = n < 0x10000 ? t.len[n] : 0;
        if (len == 0) {
            r.ok = false;
            // Reports the character as it stood in the text, not its mapped form.
            QString s = QString::fromUcs4(&c, 1);
            if (!r.unencodable.contains(s))
                r.unencodable += s;
            return;
        }
        r.bytes.append(t.bytes[n][0]);
        if (len == 2)
            r.bytes.append(t.bytes[n][1]);
    });
    return r;
}

int byteLength(const QString& text)
{
    int total = 0;
    forEachCodePoint(text, [&](char32_t c) {
        int n = charLength(c);
        // "A", a kanji and an emoji count 1 + 2 + 1 = 4. encode() leaves the emoji out, so its
        // result is one byte shorter than this count.
        total += n == 0 ? 1 : n;
    });
    return total;
}

QString truncateToBytes(const QString& text, int maxBytes)
{
    int total = 0;
    qsizetype cut = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Remembers where the character begins, so that a cut before a surrogate pair keeps
        // neither half.
        qsizetype start = i;
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        int len = charLength(c);
        total += len == 0 ? 1 : len;
        // For "A" and two kanji with a limit of 4 the total runs 1, 3, 5: the third character
        // passes the limit and the first two are returned. A limit of 0 gives an empty text. The
        // prefix keeps its original characters, not the mapped forms.
        if (total > maxBytes)
            return text.left(start);
        cut = i + 1;
    }
    return text.left(cut);
}

} // namespace zv::cp932
