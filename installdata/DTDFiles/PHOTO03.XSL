<?xml version="1.0" encoding="Shift_JIS"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
	<xsl:output method="html" encoding="Shift_JIS" indent="yes"/>

	<xsl:template match="/">
		<html>
			<head>
				<meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS"/>
				<title>写真管理情報</title>
				<style type="text/css">
					body { font-family: sans-serif; font-size: 10pt; }
					table { border-collapse: collapse; margin-bottom: 12px; }
					th, td { border: 1px solid #808080; padding: 2px 4px; vertical-align: top; }
					th { background-color: #dde6ee; white-space: nowrap; text-align: left; }
					td.num { text-align: right; }
					img.thumb { width: 120px; border: 0; }
				</style>
			</head>
			<body>
				<xsl:apply-templates select="photodata"/>
			</body>
		</html>
	</xsl:template>

	<!-- one row per leaf element of a group: name and value -->
	<xsl:template name="leafRows">
		<xsl:param name="group"/>
		<xsl:for-each select="$group//*[not(*)]">
			<tr>
				<th><xsl:value-of select="name()"/></th>
				<td><xsl:value-of select="."/></td>
			</tr>
		</xsl:for-each>
	</xsl:template>

	<!-- the photo itself, linked to the file in PIC -->
	<xsl:template name="photoCell">
		<xsl:variable name="file" select="写真ファイル情報/写真ファイル名"/>
		<td>
			<xsl:if test="string($file) != ''">
				<a href="PIC/{$file}"><img class="thumb" src="PIC/{$file}" alt="{$file}"/></a>
			</xsl:if>
		</td>
	</xsl:template>

	<!-- reference drawings of a photo, linked to the files in DRA -->
	<xsl:template name="drawingCell">
		<td>
			<xsl:for-each select="付加情報[string(参考図ファイル名) != '']">
				<xsl:if test="position() &gt; 1"><br/></xsl:if>
				<a href="DRA/{参考図ファイル名}"><xsl:value-of select="参考図ファイル名"/></a>
				<xsl:if test="string(参考図タイトル) != ''">
					<xsl:text> </xsl:text><xsl:value-of select="参考図タイトル"/>
				</xsl:if>
			</xsl:for-each>
		</td>
	</xsl:template>

	<!-- values of repeated elements, one per line -->
	<xsl:template name="lines">
		<xsl:param name="nodes"/>
		<xsl:for-each select="$nodes">
			<xsl:if test="position() &gt; 1"><br/></xsl:if>
			<xsl:value-of select="."/>
		</xsl:for-each>
	</xsl:template>

	<xsl:template match="photodata">
		<h1>写真管理情報</h1>
		<p>DTDバージョン：<xsl:value-of select="@DTD_version"/></p>
		<h2>基礎情報</h2>
		<table>
			<xsl:call-template name="leafRows">
				<xsl:with-param name="group" select="基礎情報"/>
			</xsl:call-template>
		</table>
		<xsl:if test="ソフトウェア情報/*">
			<h2>ソフトウェア情報</h2>
			<table>
				<xsl:call-template name="leafRows">
					<xsl:with-param name="group" select="ソフトウェア情報"/>
				</xsl:call-template>
			</table>
		</xsl:if>
		<h2>写真情報（<xsl:value-of select="count(写真情報)"/>枚）</h2>
		<table>
			<tr>
				<th>シリアル番号</th>
				<th>写真</th>
				<th>写真ファイル名</th>
				<th>写真ファイル日本語名</th>
				<th>メディア番号</th>
				<th>写真-大分類</th>
				<th>写真区分</th>
				<th>工種</th>
				<th>種別</th>
				<th>細別</th>
				<th>写真タイトル</th>
				<th>工種区分予備</th>
				<th>参考図</th>
				<th>撮影箇所</th>
				<th>撮影年月日</th>
				<th>代表写真</th>
				<th>提出頻度写真</th>
				<th>施工管理値</th>
				<th>説明文</th>
			</tr>
			<xsl:apply-templates select="写真情報"/>
		</table>
		<xsl:if test="ソフトメーカ用TAG[normalize-space() != '']">
			<h2>ソフトメーカ用TAG</h2>
			<table>
				<xsl:for-each select="ソフトメーカ用TAG">
					<tr><td><xsl:value-of select="."/></td></tr>
				</xsl:for-each>
			</table>
		</xsl:if>
	</xsl:template>

	<xsl:template match="写真情報">
		<tr>
			<td class="num"><xsl:value-of select="写真ファイル情報/シリアル番号"/></td>
			<xsl:call-template name="photoCell"/>
			<td><xsl:value-of select="写真ファイル情報/写真ファイル名"/></td>
			<td><xsl:value-of select="写真ファイル情報/写真ファイル日本語名"/></td>
			<td class="num"><xsl:value-of select="写真ファイル情報/メディア番号"/></td>
			<td><xsl:value-of select="撮影工種区分/写真-大分類"/></td>
			<td><xsl:value-of select="撮影工種区分/写真区分"/></td>
			<td><xsl:value-of select="撮影工種区分/工種"/></td>
			<td><xsl:value-of select="撮影工種区分/種別"/></td>
			<td><xsl:value-of select="撮影工種区分/細別"/></td>
			<td><xsl:value-of select="撮影工種区分/写真タイトル"/></td>
			<td>
				<xsl:call-template name="lines">
					<xsl:with-param name="nodes" select="撮影工種区分/工種区分予備"/>
				</xsl:call-template>
			</td>
			<xsl:call-template name="drawingCell"/>
			<td><xsl:value-of select="撮影情報/撮影箇所"/></td>
			<td><xsl:value-of select="撮影情報/撮影年月日"/></td>
			<td><xsl:value-of select="代表写真"/></td>
			<td><xsl:value-of select="提出頻度写真"/></td>
			<td><xsl:value-of select="施工管理値 | 施工管理値情報/施工管理値"/></td>
			<td><xsl:value-of select="請負者説明文 | その他/受注者説明文"/></td>
		</tr>
	</xsl:template>
</xsl:stylesheet>
