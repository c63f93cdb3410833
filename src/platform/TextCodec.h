#pragma once

#include <QByteArray>
#include <QString>

namespace zv::cp932 {

// Windows-31J (code page 932): the one codec for every "Shift_JIS" or "ANSI"
// file the program reads or writes.

// Decodes CP932 bytes. Byte sequences that are not CP932 become U+FFFD.
QString decode(const QByteArray& bytes);

// Replaces characters that Linux input methods produce in another form than
// Windows (WAVE DASH for FULLWIDTH TILDE and the rest of that family) by the
// form CP932 holds.
QString normalize(const QString& text);

// True when every character of the normalised text has a CP932 form.
// `firstBad` receives the first character that has none.
bool canEncode(const QString& text, QString* firstBad = nullptr);

struct Encoded {
    QByteArray bytes;
    bool ok = true;        // false: some characters have no CP932 form
    QString unencodable;   // those characters, each once, in order of appearance
};

// Encodes the normalised text. Characters without a CP932 form are never
// written as "?": they are left out of `bytes` and reported in `unencodable`.
Encoded encode(const QString& text);

// Byte length of the text in CP932: one byte for ASCII and half-width kana,
// two for every other encodable character, one for a character without a
// CP932 form (it would be replaced by a single substitute byte).
int byteLength(const QString& text);

// The longest prefix of `text` whose CP932 byte length is at most `maxBytes`;
// never splits a double-byte character.
QString truncateToBytes(const QString& text, int maxBytes);

} // namespace zv::cp932
