/*
 * Builds a .docx in two stages: page XML and images go to a private temporary folder first, then
 * finish() zips them with libzip and commits the archive to the target path. Calls come in the
 * order begin(), addPage() per scene, finish(); abort() or the destructor drops the folder. The
 * helpers return XML fragments that addPage() joins into one paragraph, while picture() also
 * records its image in m_media, from which finish() writes the matching relationships. The first
 * failure stays in m_error and makes later addPage() and finish() calls return false.
 */
#include "print/DocxWriter.h"

#include "imaging/ImageLoader.h"
#include "platform/Paths.h"
#include "print/PageRenderer.h"

#include <QDir>
#include <QImageWriter>

#include <zip.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zv {

namespace {

// An inch is 1440 twips or 914400 EMU, and 914400 / 1440 = 635.
constexpr qint64 kEmuPerTwip = 635;

// Rounds to whole twips before scaling: 100.4 twips become 100 and then 63500 EMU.
qint64 emu(double twips)
{
    return qint64(std::llround(twips)) * kEmuPerTwip;
}

QByteArray num(qint64 v)
{
    return QByteArray::number(v);
}

// Text as XML character data: markup escaped, characters XML 1.0 cannot hold dropped.
QByteArray escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        // Line breaks go with the other control characters and tab alone stays, so text meant for
        // several lines has to be split before it gets here.
        if (u < 0x20 && u != 0x09)
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        switch (u) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
    return out.toUtf8();
}

// Leaves the body and document elements open for finish() to close. The fragments built below rely
// on these prefixes, as does the Requires attribute that names wps, so a prefix new to a fragment
// has to be declared here.
const QByteArray kDocumentStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\""
    " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\""
    " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
    "<w:body>";

// Images get their type from the extension, so the jpeg and png entries must match the part names
// picture() makes; another image format needs its own Default entry.
const QByteArray kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
    "<Default Extension=\"png\" ContentType=\"image/png\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "</Types>";

// The targets must equal the entry names that finish() puts in the archive.
const QByteArray kPackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
    "</Relationships>";

const QByteArray kCore =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\""
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator>Zorvane</dc:creator></cp:coreProperties>";

// Paragraph spacing defaults to zero, and sz counts half-points, so 20 means 10 pt. textBox()
// overrides font and size on its runs.
QByteArray stylesPart()
{
    const QByteArray face = escaped(printfonts::Gothic);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
           "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
           "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"" + face + "\" w:hAnsi=\"" + face
        + "\" w:eastAsia=\"" + face + "\" w:cs=\"" + face + "\"/><w:sz w:val=\"20\"/></w:rPr></w:rPrDefault>"
          "<w:pPrDefault><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"
          "</w:pPr></w:pPrDefault></w:docDefaults>"
          "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
          "</w:styles>";
}

} // namespace

DocxWriter::DocxWriter(const QString& path, const QSizeF& paper, const QMarginsF& margins)
    : m_path(path), m_paper(paper), m_margins(margins)
{
}

DocxWriter::~DocxWriter()
{
    abort();
}

// Keeps the first message and drops later ones, and returns false so that callers can return its
// result directly. Nothing resets m_error, so a writer that has failed stays failed.
bool DocxWriter::fail(const QString& text)
{
    if (m_error.isEmpty())
        m_error = text;
    return false;
}

// A short write is noted in m_error, where callers look afterwards. Before begin() has made the
// body file the bytes are dropped.
void DocxWriter::write(const QByteArray& bytes)
{
    if (m_body && m_body->write(bytes) != bytes.size())
        fail(QStringLiteral("一時ファイルを書き込めません：%1").arg(m_body->fileName()));
}

// The page count is not used. Counters, media list and error are not reset here, so each document
// needs a writer of its own.
bool DocxWriter::begin(int)
{
    m_work = std::make_unique<QTemporaryDir>(QDir(paths::tempDir()).filePath(QStringLiteral("docx-XXXXXX")));
    if (!m_work->isValid())
        return fail(QStringLiteral("一時フォルダを作成できません：%1").arg(paths::tempDir()));
    m_body = std::make_unique<QFile>(m_work->filePath(QStringLiteral("document.xml")));
    if (!m_body->open(QIODevice::WriteOnly))
        return fail(QStringLiteral("一時ファイルを書き込めません：%1").arg(m_body->fileName()));
    write(kDocumentStart);
    return m_error.isEmpty();
}

// Wraps a graphic in a run that floats at r, measured from the page corner and not from the
// margins. The id comes from one counter for the whole document: it keeps the docPr ids distinct
// and, as relativeHeight, sets the stacking, so what is anchored later lies on top.
QByteArray DocxWriter::anchor(const QRectF& r, const QByteArray& graphic, const QString& name)
{
    const int id = m_nextId++;
    return "<w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\""
           " relativeHeight=\"" + num(id) + "\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\">"
           "<wp:simplePos x=\"0\" y=\"0\"/>"
           "<wp:positionH relativeFrom=\"page\"><wp:posOffset>" + num(emu(r.left())) + "</wp:posOffset></wp:positionH>"
           "<wp:positionV relativeFrom=\"page\"><wp:posOffset>" + num(emu(r.top())) + "</wp:posOffset></wp:positionV>"
           "<wp:extent cx=\"" + num(emu(r.width())) + "\" cy=\"" + num(emu(r.height())) + "\"/>"
           "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapNone/>"
           "<wp:docPr id=\"" + num(id) + "\" name=\"" + escaped(name) + "\"/><wp:cNvGraphicFramePr/>"
        + graphic + "</wp:anchor></w:drawing></w:r>";
}

// Saves the decoded picture as a temporary image and returns its anchored fragment. An empty
// result has two meanings: a file that cannot be decoded leaves m_error alone and the page goes on
// without it, while a failed save sets m_error, which addPage() checks.
QByteArray DocxWriter::picture(const ScenePicture& p)
{
    RenderOptions options;
    options.dpiX = options.dpiY = kImageDpi;
    const QImage image = imaging::loadImageScaled(p.path, PageRenderer::decodeSize(p.pixels, p.box, options));
    if (image.isNull())
        return QByteArray();
    const bool jpeg = p.kind != ScenePicture::Kind::Drawing;
    // This 1-based number ties together part name, temporary file and relationship id. finish()
    // derives the id again from the list position, so an entry is appended only once its image is
    // saved, and the list must keep its order.
    const int n = int(m_media.size()) + 1;
    Media media{QStringLiteral("media/image%1.%2").arg(n).arg(jpeg ? QStringLiteral("jpeg") : QStringLiteral("png")),
                m_work->filePath(QStringLiteral("image%1").arg(n)), jpeg};
    QImageWriter writer(media.file, jpeg ? "jpeg" : "png");
    if (jpeg)
        writer.setQuality(90);
    // JPEG has no alpha channel, so the image is brought to plain RGB first.
    const QImage toWrite = jpeg ? image.convertToFormat(QImage::Format_RGB888) : image;
    if (!writer.write(toWrite)) {
        fail(QStringLiteral("一時ファイルを書き込めません：%1（%2）").arg(media.file, writer.errorString()));
        return QByteArray();
    }
    m_media.append(media);
    const QByteArray rel = "rIdImg" + num(n);
    const QByteArray cx = num(emu(p.box.width()));
    const QByteArray cy = num(emu(p.box.height()));
    const QByteArray graphic =
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
        "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"0\" name=\"" + escaped(p.fileName) + "\"/><pic:cNvPicPr/></pic:nvPicPr>"
        "<pic:blipFill><a:blip r:embed=\"" + rel + "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
        "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + cx + "\" cy=\"" + cy + "\"/></a:xfrm>"
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>";
    return anchor(p.box, graphic, p.fileName);
}

QByteArray DocxWriter::textBox(const SceneText& t, const PageScene& scene)
{
    const PrintFont font = scene.fonts.value(t.font);
    const TwipsMetrics metrics(font);
    // The box is 120 twips wider than the measured text, so 2000 becomes 2120. As wrap is none
    // below, the text stays on one line even where Word measures it wider.
    const QRectF box(t.topLeft, QSizeF(metrics.width(t.text) + 120, metrics.lineHeight()));
    const QByteArray face = escaped(font.family());
    QByteArray run = "<w:rPr><w:rFonts w:ascii=\"" + face + "\" w:hAnsi=\"" + face + "\" w:eastAsia=\"" + face
        + "\" w:cs=\"" + face + "\"/>";
    if (font.bold)
        run += "<w:b/>";
    if (font.italic)
        run += "<w:i/>";
    // sz is in half-points: 9 pt is written as 18, and sizes below 1 count as 1 pt and give 2.
    run += "<w:sz w:val=\"" + num(std::max(1, font.pointSize) * 2) + "\"/></w:rPr>";
    const QByteArray graphic =
        "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"
        "<wps:wsp><wps:cNvSpPr txBox=\"1\"/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\""
        + num(emu(box.width())) + "\" cy=\"" + num(emu(box.height())) + "\"/></a:xfrm>"
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/><a:ln><a:noFill/></a:ln></wps:spPr>"
        "<wps:txbx><w:txbxContent><w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\""
        + num(std::llround(metrics.lineHeight())) + "\" w:lineRule=\"exact\"/></w:pPr><w:r>" + run
        + "<w:t xml:space=\"preserve\">" + escaped(t.text) + "</w:t></w:r></w:p></w:txbxContent></wps:txbx>"
        "<wps:bodyPr rot=\"0\" vert=\"horz\" wrap=\"none\" lIns=\"0\" tIns=\"0\" rIns=\"0\" bIns=\"0\" anchor=\"t\">"
        "<a:noAutofit/></wps:bodyPr></wps:wsp></a:graphicData></a:graphic>";
    // The wps shape is an extension, so a reader takes this Choice only if it knows that
    // namespace. There is no Fallback, so other readers show nothing here.
    return "<mc:AlternateContent><mc:Choice Requires=\"wps\">" + anchor(box, graphic, t.text.left(20))
        + "</mc:Choice></mc:AlternateContent>";
}

// Draws an unfilled black outline of 6350 EMU, half a point. The line preset runs from the top
// left to the bottom right corner of r, so a level line is a box of height 0.
QByteArray DocxWriter::shape(const QRectF& r, bool line)
{
    const QByteArray graphic =
        "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"
        "<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + num(emu(r.width()))
        + "\" cy=\"" + num(emu(r.height())) + "\"/></a:xfrm><a:prstGeom prst=\"" + (line ? "line" : "rect")
        + "\"><a:avLst/></a:prstGeom><a:noFill/><a:ln w=\"6350\"><a:solidFill><a:srgbClr val=\"000000\"/>"
          "</a:solidFill></a:ln></wps:spPr><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic>";
    return "<mc:AlternateContent><mc:Choice Requires=\"wps\">"
        + anchor(r, graphic, line ? QStringLiteral("line") : QStringLiteral("frame"))
        + "</mc:Choice></mc:AlternateContent>";
}

// Builds the page in memory and writes it in one go, so a picture that cannot be saved leaves no
// half page in the body. Pictures are anchored first and texts last, which keeps texts on top.
bool DocxWriter::addPage(const PageScene& scene)
{
    if (!m_body || !m_error.isEmpty())
        return false;
    QByteArray page = "<w:p><w:pPr>";
    // Breaking before later pages, not after each one, avoids a blank page at the end.
    if (m_pages > 0)
        page += "<w:pageBreakBefore/>";
    // This paragraph just carries the anchors; an exact height of 20 twips, 1 pt, keeps it from
    // taking up room.
    page += "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/></w:pPr>";
    for (const ScenePicture& p : scene.pictures) {
        if (p.readable)
            page += picture(p);
        if (!m_error.isEmpty())
            return false;
    }
    for (const SceneRect& r : scene.rects)
        page += shape(r.rect, false);
    // Extents cannot be negative, so the line's ends are put in order first.
    for (const SceneLine& l : scene.lines)
        page += shape(QRectF(l.line.p1(), l.line.p2()).normalized(), true);
    for (const SceneText& t : scene.texts)
        page += textBox(t, scene);
    page += "</w:p>";
    write(page);
    ++m_pages;
    return m_error.isEmpty();
}

bool DocxWriter::finish(const std::function<bool()>& cancelled)
{
    if (!m_body || !m_error.isEmpty())
        return false;
    const bool landscape = m_paper.width() > m_paper.height();
    QByteArray section = "<w:sectPr><w:pgSz w:w=\"" + num(std::llround(m_paper.width())) + "\" w:h=\""
        + num(std::llround(m_paper.height())) + "\"" + (landscape ? " w:orient=\"landscape\"" : "") + "/>"
        + "<w:pgMar w:top=\"" + num(std::llround(m_margins.top())) + "\" w:right=\"" + num(std::llround(m_margins.right()))
        + "\" w:bottom=\"" + num(std::llround(m_margins.bottom())) + "\" w:left=\""
        + num(std::llround(m_margins.left())) + "\" w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/></w:sectPr>";
    write(section + "</w:body></w:document>");
    // QFile buffers its writes, so a full disk may show only at this flush. libzip later reads the
    // file by name and needs it complete.
    if (!m_body->flush() || m_body->error() != QFileDevice::NoError)
        return fail(QStringLiteral("一時ファイルを書き込めません：%1").arg(m_body->fileName()));
    m_body->close();

    QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rIdStyles\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>";
    // Ids count from 1 as in picture(), so m_media.at(0) is rIdImg1. Targets are relative to the
    // word folder and carry no such prefix, unlike the archive entries.
    for (int i = 0; i < m_media.size(); ++i)
        rels += "<Relationship Id=\"rIdImg" + num(i + 1)
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\""
            + m_media.at(i).part.toUtf8() + "\"/>";
    rels += "</Relationships>";

    files::PendingFile target(m_path);
    if (!target.open())
        return fail(target.error());
    target.closeDevice();
    int zerr = 0;
    // ZIP_TRUNCATE makes libzip ignore what the pending file holds instead of reading it as an
    // archive.
    zip_t* zip = zip_open(QFile::encodeName(target.temporaryPath()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, zerr);
        fail(QStringLiteral("Word文書を作成できません：%1（%2）").arg(m_path, QString::fromLocal8Bit(zip_error_strerror(&e))));
        zip_error_fini(&e);
        return false;
    }
    // libzip keeps a pointer to this copy and calls it during zip_close(), so it must live until
    // then. A non-zero answer makes zip_close() fail, and a cancelled run therefore ends in that
    // error branch.
    std::function<bool()> cancel = cancelled;
    if (cancel)
        zip_register_cancel_callback_with_state(
            zip, [](zip_t*, void* state) { return (*static_cast<std::function<bool()>*>(state))() ? 1 : 0; },
            nullptr, &cancel);

    bool ok = true;
    // The data are read only at zip_close(), when temporaries such as the stylesPart() result are
    // gone, hence the copy. The final argument 1 lets the source release it with free(), so it has
    // to come from malloc().
    auto addBytes = [&](const char* name, const QByteArray& bytes) {
        void* copy = std::malloc(size_t(bytes.size()));
        std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
        zip_source_t* src = zip_source_buffer(zip, copy, zip_uint64_t(bytes.size()), 1);
        // A successful add hands the source to the archive. After a failed one it is still ours,
        // and freeing it frees the copy as well.
        if (!src || zip_file_add(zip, name, src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (src)
                zip_source_free(src);
            else
                std::free(copy);
            ok = false;
        }
    };
    // Registers the whole file by path. Its bytes are read at zip_close(), so m_work has to
    // survive that call. A failure clears ok, which is checked after the last entry.
    auto addFile = [&](const QString& name, const QString& file, bool store) {
        zip_source_t* src = zip_source_file(zip, QFile::encodeName(file).constData(), 0, -1);
        const zip_int64_t index = src ? zip_file_add(zip, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (src)
                zip_source_free(src);
            ok = false;
            return;
        }
        if (store)
            zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    };
    addBytes("[Content_Types].xml", kContentTypes);
    addBytes("_rels/.rels", kPackageRels);
    addBytes("docProps/core.xml", kCore);
    addBytes("word/_rels/document.xml.rels", rels);
    addBytes("word/styles.xml", stylesPart());
    addFile(QStringLiteral("word/document.xml"), m_body->fileName(), false);
    // JPEG bytes are stored as they are.
    for (const Media& m : m_media)
        addFile(QStringLiteral("word/") + m.part, m.file, m.jpeg);
    if (!ok) {
        fail(QStringLiteral("Word文書を作成できません：%1（%2）").arg(m_path, QString::fromLocal8Bit(zip_strerror(zip))));
        zip_discard(zip);
        return false;
    }
    // Entries are read, compressed and written here. A failed zip_close() leaves the archive open,
    // so zip_discard() has to release it.
    if (zip_close(zip) != 0) {
        fail(QStringLiteral("Word文書を書き込めません：%1（%2）").arg(m_path, QString::fromLocal8Bit(zip_strerror(zip))));
        zip_discard(zip);
        return false;
    }
    const files::WriteResult r = target.commit();
    if (!r.ok)
        return fail(r.error);
    m_work.reset();
    return true;
}

// May be called repeatedly. The file is closed before its folder is removed, since Windows does
// not delete open files. With m_body gone, addPage() and finish() return false.
void DocxWriter::abort()
{
    if (m_body && m_body->isOpen())
        m_body->close();
    m_body.reset();
    m_work.reset();
}

} // namespace zv
