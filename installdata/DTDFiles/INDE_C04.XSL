<?xml version="1.0" encoding="Shift_JIS"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
	<xsl:output method="html" encoding="Shift_JIS" indent="yes"/>

	<xsl:template match="/">
		<html>
			<head>
				<meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS"/>
				<title>工事管理情報</title>
				<style type="text/css">
					body { font-family: sans-serif; font-size: 10pt; }
					h2 { font-size: 11pt; margin: 12px 0 4px 0; }
					table { border-collapse: collapse; margin-bottom: 8px; }
					th, td { border: 1px solid #808080; padding: 2px 4px; vertical-align: top; }
					th { background-color: #dde6ee; white-space: nowrap; text-align: left; }
				</style>
			</head>
			<body>
				<xsl:apply-templates select="constdata"/>
			</body>
		</html>
	</xsl:template>

	<!-- each group of the management file as a table of its leaf elements -->
	<xsl:template match="constdata">
		<xsl:for-each select="*[*]">
			<h2><xsl:value-of select="name()"/></h2>
			<table>
				<xsl:for-each select=".//*[not(*)]">
					<tr>
						<th>
							<xsl:if test="count(ancestor::*) &gt; 2"><xsl:value-of select="name(..)"/><xsl:text> / </xsl:text></xsl:if>
							<xsl:value-of select="name()"/>
						</th>
						<td><xsl:value-of select="."/></td>
					</tr>
				</xsl:for-each>
			</table>
		</xsl:for-each>
		<xsl:if test="予備 | ソフトメーカ用TAG">
			<h2>その他</h2>
			<table>
				<xsl:for-each select="予備 | ソフトメーカ用TAG">
					<tr>
						<th><xsl:value-of select="name()"/></th>
						<td><xsl:value-of select="."/></td>
					</tr>
				</xsl:for-each>
			</table>
		</xsl:if>
	</xsl:template>
</xsl:stylesheet>
