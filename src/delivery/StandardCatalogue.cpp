/*
 * Holds the table of delivery standards and answers which writer, DTD and style sheet belong to a
 * standard's name. The rows are turned once into a shared list of entries, and the lookups here
 * read that list. A free template name is first reduced to a catalogue name by
 * ResolveStandardName; that name can then be given to the exact lookups behind the writer choice,
 * the built-in settings and the style sheet. Entry numbers double as positions in the table, so
 * rows have to stay in number order without gaps.
 */
#include "delivery/StandardCatalogue.h"

namespace zv {

namespace {

// One standard as plain constant data. The pointers refer to string literals, so a row owns
// nothing and the table needs no construction at startup; buildEntries makes the QString copies
// that the rest of the code uses.
struct Row {
    // Counts from 1 and must equal the row's position plus one, because entry() indexes by it
    // without comparing the stored number. A row inserted in the middle shifts every later
    // standard, including the numbers 23, 24, 25 and 30 that the code below names directly.
    int number;
    // Serves as the lookup key, so correcting even one character or space stops names stored with
    // the old spelling from being found. It must not be empty: ResolveStandardName tests by
    // containment, and an empty text is contained in every template name.
    const char* name;
    // Chosen per row and not derivable from the DTD: rows 2 and 24 both have version 03 and a
    // PHOTO03.DTD, yet use CreatePXml4 and CreatePXml2NoWorks.
    PhotoXmlWriterKind writer;
    // Kept as text, not as a number: the leading zero counts, and row 16 has the value
    // "02_200304".
    const char* xmlVersion;
    // Either a bare file name or the three-part form of entry 24. Nothing here splits it; the text
    // is passed on whole, so whoever reads it has to handle both forms.
    const char* dtdFile;
    // Ends up in the built-in settings as XSLName and is independent of styleSheet below.
    const char* xslName;
    // The value StyleSheetFor returns. Neither sheet column can be computed from the other: row 13
    // fills only xslName, and row 35 has PHOTO05.XSL there but PHOTO04.XSL here.
    const char* styleSheet;
};

// Names are compared as exact text: full-width and half-width characters and
// both kinds of space count. Entry 24 takes its own DTD from the sub-folder
// "003200607JH" of the DTD store (sub-folder;source;written name).
const Row kRows[] = {
    {1, "国土交通省 デジタル写真管理情報基準 Ｈ１４年７月版", PhotoXmlWriterKind::CreatePXml2, "02", "PHOTO02.DTD", "PHOTO02.XSL", ""},
    {2, "国土交通省 デジタル写真管理情報基準 H16年6月版", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {3, "国土交通省 デジタル写真管理情報基準 H18年1月版（PHOTO03.DTD）", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {4, "国土交通省 デジタル写真管理情報基準 H18年1月版（PHOTO04.DTD）", PhotoXmlWriterKind::CreatePXml5, "04", "PHOTO04.DTD", "PHOTO04.XSL", "PHOTO04.XSL"},
    {5, "国土交通省 デジタル写真管理情報基準 H20年5月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {6, "国土交通省 デジタル写真管理情報基準 H22年9月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {7, "国土交通省 デジタル写真管理情報基準 H28年3月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {8, "国土交通省 デジタル写真管理情報基準 R2年3月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {9, "国土交通省 デジタル写真管理情報基準 R5年3月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {10, "国土交通省 官庁営繕工事電子納品要領(機械設備工事) 平成14年11月改訂版", PhotoXmlWriterKind::CreatePXml6, "", "", "", ""},
    {11, "国土交通省 官庁営繕工事電子納品要領(建築工事) 平成14年11月改訂版", PhotoXmlWriterKind::CreatePXml6, "", "", "", ""},
    {12, "国土交通省 官庁営繕工事電子納品要領(電気設備工事) 平成14年11月改訂版", PhotoXmlWriterKind::CreatePXml6, "", "", "", ""},
    {13, "国土交通省 官庁営繕工事電子納品要領(機械設備工事) 平成24年版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", ""},
    {14, "国土交通省 官庁営繕工事電子納品要領(建築工事) 平成24年版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", ""},
    {15, "国土交通省 官庁営繕工事電子納品要領(電気設備工事) 平成24年版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", ""},
    {16, "農林水産省 電子化写真データの作成要領 Ｈ１５年４月版", PhotoXmlWriterKind::CreatePXml3, "02_200304", "PHOTO02N.DTD", "PHOTO02.XSL", ""},
    {17, "農林水産省 電子化写真データの作成要領 H17年4月版", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {18, "農林水産省 電子化写真データの作成要領 H17年4月版(平成18年正誤表対応版)", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {19, "農林水産省 電子化写真データの作成要領 H17年4月版(平成19年正誤表対応版)", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {20, "農林水産省 電子化写真データの作成要領 H23年3月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {21, "農林水産省 電子化写真データの作成要領 H31年3月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {22, "水資源開発公団 デジタル写真管理情報基準 Ｈ１２年１２月版", PhotoXmlWriterKind::CreatePXml, "01", "PHOTO.DTD", "PHOTO05.XSL", ""},
    {23, "日本道路公団 工事記録写真等撮影要領 Ｈ１４年１２月版", PhotoXmlWriterKind::CreatePXml2, "02", "PHOTO02.DTD", "PHOTO02.XSL", ""},
    {24, "日本高速道路 工事記録写真等撮影要領 H18年7月版", PhotoXmlWriterKind::CreatePXml2NoWorks, "03", "003200607JH;PHOTO03.DTD;PHOTO03.DTD", "PHOTO03.XSL", ""},
    {25, "日本道路公団 工事記録写真等撮影要領（施設編）H16年4月版", PhotoXmlWriterKind::CreatePXml2, "02", "PHOTO02.DTD", "PHOTO02.XSL", ""},
    {26, "日本高速道路 工事記録写真等撮影要領 H24年7月版", PhotoXmlWriterKind::CreatePXml5Road, "04", "PHOTO04.DTD", "PHOTO04.XSL", ""},
    {27, "NEXCO東日本 工事記録写真等撮影要領 H27年10月版", PhotoXmlWriterKind::CreatePXml5Road, "04", "PHOTO04.DTD", "PHOTO04.XSL", ""},
    {28, "日本高速道路 工事記録写真等撮影要領 H28年7月版", PhotoXmlWriterKind::CreatePXml5Road, "04", "PHOTO04.DTD", "PHOTO04.XSL", ""},
    {29, "日本高速道路 工事記録写真等撮影要領 H29年7月版", PhotoXmlWriterKind::CreatePXml5Road, "04", "PHOTO04.DTD", "PHOTO04.XSL", ""},
    {30, "高知県 デジタル写真管理情報基準 H16年4月版", PhotoXmlWriterKind::CreatePXml2, "02", "PHOTO02.DTD", "PHOTO02.XSL", ""},
    {31, "高知県 電子納品に関する運用ガイドライン H17年6月版", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {32, "高知県 電子納品に関する運用ガイドライン H18年4月版", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {33, "高知県 電子納品に関する運用ガイドライン H19年4月版(PHOTO04.DTD)", PhotoXmlWriterKind::CreatePXml5, "04", "PHOTO04.DTD", "PHOTO04.XSL", "PHOTO04.XSL"},
    {34, "高知県 電子納品に関する運用ガイドライン H20年4月版", PhotoXmlWriterKind::CreatePXml5, "04", "PHOTO04.DTD", "PHOTO04.XSL", "PHOTO04.XSL"},
    {35, "高知県 電子納品に関する運用ガイドライン 第4版　H21年6月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO04.XSL"},
    {36, "高知県 電子納品に関する運用ガイドライン 第4.1版　H23年6月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {37, "高知県 電子納品に関する運用ガイドライン 第5.0版　H30年11月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {38, "高知県 電子納品に関する運用ガイドライン 第5.1版　R2年3月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {39, "高知県 電子納品に関する運用ガイドライン 第5.2版　R2年3月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {40, "高知県 電子納品に関する運用ガイドライン 第5.2.1版　R5年3月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {41, "愛知県 デジタル写真管理情報基準 H16年3月版", PhotoXmlWriterKind::CreatePXml2, "02", "PHOTO02.DTD", "PHOTO02.XSL", ""},
    {42, "愛知県 デジタル写真管理情報基準 H18年3月版", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {43, "石川県 デジタル写真管理情報基準 H15年4月版", PhotoXmlWriterKind::CreatePXml2, "02", "PHOTO02.DTD", "PHOTO02.XSL", ""},
    {44, "石川県 デジタル写真管理情報基準 H16年10月版", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {45, "秋田県 電子納品に関する事前協議ガイドライン H16年3月版", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {46, "岐阜県 デジタル写真管理情報基準 H17年4月版", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {47, "岐阜県 デジタル写真管理情報基準 H18年4月版", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {48, "岐阜県 デジタル写真管理情報基準 H19年4月版", PhotoXmlWriterKind::CreatePXml5, "04", "PHOTO04.DTD", "PHOTO04.XSL", "PHOTO04.XSL"},
    {49, "岐阜県 デジタル写真管理情報基準 H21年4月版", PhotoXmlWriterKind::CreatePXml5, "04", "PHOTO04.DTD", "PHOTO04.XSL", "PHOTO05.XSL"},
    {50, "静岡県 電子納品運用ガイドライン H17年4月版", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {51, "大阪府 デジタル写真管理情報基準運用ガイドライン H16年11月版", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {52, "香川県 デジタル写真管理情報基準 H17年3月版", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {53, "香川県 デジタル写真管理情報基準 H23年4月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {54, "広島市 電子納品の手引 H16年版", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {55, "広島市 電子納品の手引 H19年12月版", PhotoXmlWriterKind::CreatePXml5, "04", "PHOTO04.DTD", "PHOTO04.XSL", "PHOTO04.XSL"},
    {56, "広島市 電子納品の手引 H25年3月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {57, "広島市水道局 工事記録写真撮影要領(平成27年1月版)", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {58, "広島県 デジタル写真管理情報基準 H19年5月版（PHOTO04.DTD）", PhotoXmlWriterKind::CreatePXml5, "04", "PHOTO04.DTD", "PHOTO04.XSL", "PHOTO04.XSL"},
    {59, "広島県 電子納品実施要領 H20年5月版", PhotoXmlWriterKind::CreatePXml5, "04", "PHOTO04.DTD", "PHOTO04.XSL", "PHOTO04.XSL"},
    {60, "広島県 電子納品実施要領 H24年度版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {61, "広島県 電子納品等運用ガイドライン【土木工事】 H25年度版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {62, "広島県 電子納品等運用ガイドライン【土木工事】 H30年度版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {63, "横浜市 デジタル写真管理情報基準 H17年7月版", PhotoXmlWriterKind::CreatePXml4, "03", "PHOTO03.DTD", "PHOTO03.XSL", "PHOTO03.XSL"},
    {64, "横浜市 デジタル写真管理情報基準 H19年3月版", PhotoXmlWriterKind::CreatePXml5, "04", "PHOTO04.DTD", "PHOTO04.XSL", "PHOTO04.XSL"},
    {65, "横浜市 デジタル写真管理情報基準(案) H19年3月版（PHOTO04DTD)", PhotoXmlWriterKind::CreatePXml5, "04", "PHOTO04.DTD", "PHOTO04.XSL", "PHOTO04.XSL"},
    {66, "横浜市 デジタル写真管理情報基準 H23年1月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {67, "東北電力 デジタル写真管理情報基準　補足事項　 H15年4月版", PhotoXmlWriterKind::CreatePXml2, "02", "PHOTO02.DTD", "PHOTO02.XSL", ""},
    {68, "東京都水道局　デジタル写真管理情報基準 平成20年9月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {69, "東京都港湾局CALSEC電子納品運用ガイドライン(案) 平成19年4月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {70, "東京都建設局　電子納品運用ガイドライン　平成25年4月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {71, "日本下水道事業団　工事記録写真電子納品要領 H19年8月版", PhotoXmlWriterKind::CreatePXml5, "04", "PHOTO04.DTD", "PHOTO04.XSL", "PHOTO04.XSL"},
    {72, "日本下水道事業団　工事記録写真電子納品要領 H20年4月版", PhotoXmlWriterKind::CreatePXml5, "04", "PHOTO04.DTD", "PHOTO04.XSL", "PHOTO04.XSL"},
    {73, "日本下水道事業団　工事記録写真電子納品要領 H21年6月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {74, "日本下水道事業団　工事記録写真電子納品要領 H24年4月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {75, "日本下水道事業団　工事記録写真電子納品要領 H24年4月版(補足・追記版)", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {76, "日本下水道事業団　工事記録写真電子管理要領H31年4月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {77, "福島県生活環境部 除染業務にかかる技術指針 H24年1月版", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {78, "環境省　『除染等の処置に係るガイドライン　平成23年12月　第1版』（国土交通省 デジタル写真管理情報基準 H22年9月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {79, "環境省　『除染等の処置に係るガイドライン　平成25年5月　第2版』（国土交通省 デジタル写真管理情報基準 H22年9月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {80, "内閣府　原子力災害対策本部　『除染技術カタログ　平成23年11月』（国土交通省 デジタル写真管理情報基準 H22年9月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {81, "日本原子力研究開発機構　福島技術本部　『除染作業に関する手引き　平成24年8月』（国土交通省 デジタル写真管理情報基準 H22年9月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {82, "農林水産省　『農地除染対策の技術書（第2編施工編）　平成25年2月』（農林水産省 電子化写真データの作成要領 H23年3月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {83, "文部科学省　『放射線測定に関するガイドライン　平成23年10月』（国土交通省 デジタル写真管理情報基準 H22年9月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {84, "林野庁　『森林における放射性物質の除去及び拡散抑制等に関する技術的な指針　平成24年4月』（農林水産省 電子化写真データの作成要領 H23年3月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {85, "二本松市　『二本松市除染マニュアル（第１版）』（国土交通省 デジタル写真管理情報基準 H22年9月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {86, "いわき市　『いわき市　放射線量低減のための除染マニュアル（配布版）』（国土交通省 デジタル写真管理情報基準 H22年9月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {87, "鏡石町　『鏡石町除染実施計画（第2版）』（国土交通省 デジタル写真管理情報基準 H22年9月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {88, "玉川村　『玉川村除染実施計画（第2版）』（国土交通省 デジタル写真管理情報基準 H22年9月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {89, "郡山市　『郡山市ふるさと再生除染実施計画（第3版）』（国土交通省 デジタル写真管理情報基準 H22年9月版） を取", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {90, "三郷市　『生活空間における放射線量低減化対策に係る手引き(第2版）』（国土交通省 デジタル写真管理情報基準 H2", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {91, "三春町　『三春町除染実施計画（第2版）』（国土交通省 デジタル写真管理情報基準 H22年9月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {92, "新地町　『新地町除染実施計画（第3版）』（国土交通省 デジタル写真管理情報基準 H22年9月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {93, "須賀川市　『須賀川市除染実施計画（第1版）』（国土交通省 デジタル写真管理情報基準 H22年9月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {94, "石川町　『石川町除染実施計画（第2版）』（国土交通省 デジタル写真管理情報基準 H22年9月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {95, "川俣町　『川俣町放射性物質除染実施計画（第3版）』（国土交通省 デジタル写真管理情報基準 H22年9月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {96, "田村市　『田村市除染実施計画（第2版）』（国土交通省 デジタル写真管理情報基準 H22年9月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
    {97, "福島市　『福島市除染マニュアル(第2版)』（国土交通省 デジタル写真管理情報基準 H22年9月版）", PhotoXmlWriterKind::CreatePXml6, "05", "PHOTO05.DTD", "PHOTO05.XSL", "PHOTO05.XSL"},
};

// Known to the writer choice and the built-in settings with the values of entry 30.
const char* const kKochiDesignName = "高知県 デジタル写真管理情報基準 H16年4月版（設計）";

// Converts the rows in table order, which is what lets entry() find a number by position. Runs
// once, from the static in entries().
QList<StandardEntry> buildEntries()
{
    QList<StandardEntry> list;
    for (const Row& row : kRows) {
        StandardEntry e;
        e.number = row.number;
        // The literals are read as UTF-8, so this source file has to be compiled with UTF-8 narrow
        // strings; otherwise the Japanese names would no longer equal the names they are compared
        // with.
        e.name = QString::fromUtf8(row.name);
        e.writer = row.writer;
        e.xmlVersion = QString::fromUtf8(row.xmlVersion);
        e.dtdFile = QString::fromUtf8(row.dtdFile);
        e.xslName = QString::fromUtf8(row.xslName);
        e.styleSheet = QString::fromUtf8(row.styleSheet);
        // The two omit flags have no column in the table and hang on the entry number alone. Row
        // 23 gets true, false; row 24 gets false, true; row 25 gets true, false; the others get
        // false for both. Renumbering the table means changing these tests too.
        e.omitEmptyWorkTypes = row.number == 23 || row.number == 25;
        e.omitWorksBlock = row.number == 24;
        list.append(e);
    }
    return list;
}

} // namespace

// Maps a writer kind to its name as text. The result is not unique: the NoWorks and Road variants
// give the same name as their base writer, so the kind cannot be recovered from it.
QString writerName(PhotoXmlWriterKind kind)
{
    switch (kind) {
    case PhotoXmlWriterKind::CreatePXml: return QStringLiteral("CreatePXml");
    case PhotoXmlWriterKind::CreatePXml2:
    case PhotoXmlWriterKind::CreatePXml2NoWorks: return QStringLiteral("CreatePXml2");
    case PhotoXmlWriterKind::CreatePXml3: return QStringLiteral("CreatePXml3");
    case PhotoXmlWriterKind::CreatePXml4: return QStringLiteral("CreatePXml4");
    case PhotoXmlWriterKind::CreatePXml5:
    case PhotoXmlWriterKind::CreatePXml5Road: return QStringLiteral("CreatePXml5");
    case PhotoXmlWriterKind::CreatePXml6: return QStringLiteral("CreatePXml6");
    // None leaves the switch and gets the null string below. With no default label, a compiler
    // that checks enum switches can point out a kind added later but not handled here.
    case PhotoXmlWriterKind::None: break;
    }
    return QString();
}

// Builds the list on the first call and returns the same object from then on; C++ guarantees that
// this first initialisation happens once even with several threads. The list is const, so pointers
// to its elements handed out by entry() and find() stay valid until static objects are destroyed
// at program exit. Callers must not delete them.
const QList<StandardEntry>& StandardCatalogue::entries()
{
    static const QList<StandardEntry> list = buildEntries();
    return list;
}

// Looks up by position: 24 reads index 23. Numbers outside 1 to the list size, such as 0 or 98
// with the present 97 rows, give null instead of an index out of range.
const StandardEntry* StandardCatalogue::entry(int number)
{
    const QList<StandardEntry>& list = entries();
    if (number < 1 || number > list.size())
        return nullptr;
    return &list.at(number - 1);
}

// Matches the whole name, unlike ResolveStandardName, so a template name with extra text around a
// standard's name yields null here and has to be resolved first. The scan is linear and returns
// the first equal entry.
const StandardEntry* StandardCatalogue::find(const QString& standardName)
{
    if (standardName.isEmpty())
        return nullptr;
    for (const StandardEntry& e : entries()) {
        if (e.name == standardName)
            return &e;
    }
    // The design variant has no row of its own. It borrows entry 30, so the name in the returned
    // entry is that of entry 30, without the suffix that was asked for.
    if (standardName == QString::fromUtf8(kKochiDesignName))
        return entry(30);
    return nullptr;
}

// Finds a standard whose full name occurs somewhere in the template name and returns the
// catalogue's spelling of it, or a null string if none does. The result is an exact key for
// find(), writerFor() and StyleSheetFor().
QString ResolveStandardName(const QString& templateName)
{
    if (templateName.isEmpty())
        return QString();
    // The first hit in table order wins, not the longest. The name of entry 17 is the start of the
    // name of entry 18, so a template named like 18 resolves to 17; likewise the text of entry 78
    // contains the name of entry 6. In both pairs the two rows share writer, version, DTD and
    // sheets. Keep this in mind when giving such a row values of its own.
    for (const StandardEntry& e : StandardCatalogue::entries()) {
        if (templateName.contains(e.name))
            return e.name;
    }
    return QString();
}

// Makes the settings for a standard from the catalogue alone. Genre and XML file name are the same
// for every standard; the other three come from the entry. The name must match exactly, apart from
// the design variant that find() accepts.
MakeImageSetting BuiltInMakeImageSetting(const QString& standardName)
{
    MakeImageSetting s;
    s.genre = QStringLiteral("PHOTO");
    s.XMLName = QStringLiteral("PHOTO.XML");
    // For an unknown or empty name the version, DTD and XSL fields keep whatever MakeImageSetting
    // starts with; no failure is reported.
    if (const StandardEntry* e = StandardCatalogue::find(standardName)) {
        s.XMLVersion = e->xmlVersion;
        s.DTDFile = e->dtdFile;
        s.XSLName = e->xslName;
    }
    return s;
}

// Compares names itself instead of calling find(), so the design variant is not mapped to entry 30
// here and falls through to the null string. A known standard without a sheet also gives an empty
// text, so an empty result does not mean the name is unknown.
QString StyleSheetFor(const QString& templateName)
{
    for (const StandardEntry& e : StandardCatalogue::entries()) {
        if (e.name == templateName)
            return e.styleSheet;
    }
    return QString();
}

// Needs an exact catalogue name or the design variant. An empty or unknown name gives None, which
// callers have to check for before they start a writer.
PhotoXmlWriterKind writerFor(const QString& standardName)
{
    const StandardEntry* e = StandardCatalogue::find(standardName);
    return e ? e->writer : PhotoXmlWriterKind::None;
}

} // namespace zv
