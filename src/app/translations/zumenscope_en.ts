<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>JwTables</name>
    <message>
        <source>レイヤＧ</source>
        <comment>page</comment>
        <translation>Layer groups</translation>
    </message>
    <message>
        <source>レイヤ</source>
        <comment>page</comment>
        <translation>Layers</translation>
    </message>
    <message>
        <source>線色</source>
        <comment>page</comment>
        <translation>Pen colours</translation>
    </message>
    <message>
        <source>線種</source>
        <comment>page</comment>
        <translation>Line types</translation>
    </message>
    <message>
        <source>文字種</source>
        <comment>page</comment>
        <translation>Text styles</translation>
    </message>
    <message>
        <source>線分</source>
        <comment>page</comment>
        <translation>Lines</translation>
    </message>
    <message>
        <source>円弧</source>
        <comment>page</comment>
        <translation>Arcs</translation>
    </message>
    <message>
        <source>点</source>
        <comment>page</comment>
        <translation>Points</translation>
    </message>
    <message>
        <source>文字</source>
        <comment>page</comment>
        <translation>Texts</translation>
    </message>
    <message>
        <source>寸法</source>
        <comment>page</comment>
        <translation>Dimensions</translation>
    </message>
    <message>
        <source>ソリッド</source>
        <comment>page</comment>
        <translation>Solids</translation>
    </message>
    <message>
        <source>ブロック</source>
        <comment>page</comment>
        <translation>Blocks</translation>
    </message>
    <message>
        <source>Ｎｏ．</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>状態</source>
        <translation>State</translation>
    </message>
    <message>
        <source>書込レイヤ</source>
        <translation>Write layer</translation>
    </message>
    <message>
        <source>縮尺(の分母)</source>
        <translation>Scale (1:n)</translation>
    </message>
    <message>
        <source>プロテクト指定</source>
        <translation>Protection</translation>
    </message>
    <message>
        <source>レイヤグループ名</source>
        <translation>Layer group name</translation>
    </message>
    <message>
        <source>レイヤ名</source>
        <translation>Layer name</translation>
    </message>
    <message>
        <source>色No</source>
        <translation>Colour No.</translation>
    </message>
    <message>
        <source>線色名</source>
        <translation>Pen colour name</translation>
    </message>
    <message>
        <source>画面表示色</source>
        <translation>Screen colour</translation>
    </message>
    <message>
        <source>画面表示線幅</source>
        <translation>Screen width</translation>
    </message>
    <message>
        <source>プリンタ出力色</source>
        <translation>Print colour</translation>
    </message>
    <message>
        <source>プリンタ出力線幅</source>
        <translation>Print width</translation>
    </message>
    <message>
        <source>プリンタ出力実点半径</source>
        <translation>Print point radius</translation>
    </message>
    <message>
        <source>線種No</source>
        <translation>Line type No.</translation>
    </message>
    <message>
        <source>線種名</source>
        <translation>Line type name</translation>
    </message>
    <message>
        <source>パターン</source>
        <translation>Pattern</translation>
    </message>
    <message>
        <source>１ユニットのドット数</source>
        <translation>Dots per unit</translation>
    </message>
    <message>
        <source>ピッチ</source>
        <translation>Pitch</translation>
    </message>
    <message>
        <source>プリンタ出力ピッチ</source>
        <translation>Print pitch</translation>
    </message>
    <message>
        <source>画面表示振幅</source>
        <translation>Screen amplitude</translation>
    </message>
    <message>
        <source>プリンタ出力振幅</source>
        <translation>Print amplitude</translation>
    </message>
    <message>
        <source>文字種番号</source>
        <translation>Text style No.</translation>
    </message>
    <message>
        <source>文字幅</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高さ</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>間隔</source>
        <translation>Spacing</translation>
    </message>
    <message>
        <source>色番号</source>
        <translation>Colour No.</translation>
    </message>
    <message>
        <source>曲線属性番号</source>
        <translation>Curve group</translation>
    </message>
    <message>
        <source>線種番号</source>
        <translation>Line type</translation>
    </message>
    <message>
        <source>線色番号</source>
        <translation>Pen colour</translation>
    </message>
    <message>
        <source>線幅</source>
        <translation>Line width</translation>
    </message>
    <message>
        <source>レイヤ番号</source>
        <translation>Layer</translation>
    </message>
    <message>
        <source>レイヤグループ番号</source>
        <translation>Layer group</translation>
    </message>
    <message>
        <source>属性フラグ</source>
        <translation>Flags</translation>
    </message>
    <message>
        <source>始点Ｘ座標</source>
        <translation>Start X</translation>
    </message>
    <message>
        <source>始点Ｙ座標</source>
        <translation>Start Y</translation>
    </message>
    <message>
        <source>終点Ｘ座標</source>
        <translation>End X</translation>
    </message>
    <message>
        <source>終点Ｙ座標</source>
        <translation>End Y</translation>
    </message>
    <message>
        <source>中心Ｘ座標</source>
        <translation>Centre X</translation>
    </message>
    <message>
        <source>中心Ｙ座標</source>
        <translation>Centre Y</translation>
    </message>
    <message>
        <source>半径</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>開始角</source>
        <translation>Start angle</translation>
    </message>
    <message>
        <source>円弧角</source>
        <translation>Arc angle</translation>
    </message>
    <message>
        <source>傾き角</source>
        <translation>Tilt angle</translation>
    </message>
    <message>
        <source>扁平率</source>
        <translation>Flatness</translation>
    </message>
    <message>
        <source>全円フラグ</source>
        <translation>Full circle</translation>
    </message>
    <message>
        <source>(線種番号)</source>
        <translation>(Line type)</translation>
    </message>
    <message>
        <source>Ｘ座標</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Ｙ座標</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>仮点フラグ</source>
        <translation>Temporary</translation>
    </message>
    <message>
        <source>点コード</source>
        <translation>Point code</translation>
    </message>
    <message>
        <source>回転角</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>倍率</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>文字種</source>
        <translation>Text style</translation>
    </message>
    <message>
        <source>文字サイズ横</source>
        <translation>Text width</translation>
    </message>
    <message>
        <source>文字サイズ縦</source>
        <translation>Text height</translation>
    </message>
    <message>
        <source>文字間隔</source>
        <translation>Text spacing</translation>
    </message>
    <message>
        <source>角度</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>フォント名</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>文字列</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>(曲線属性番号)</source>
        <translation>(Curve group)</translation>
    </message>
    <message>
        <source>(線色番号)</source>
        <translation>(Pen colour)</translation>
    </message>
    <message>
        <source>線・曲線属性番号</source>
        <translation>Line curve group</translation>
    </message>
    <message>
        <source>線・線種番号</source>
        <translation>Line line type</translation>
    </message>
    <message>
        <source>線・線色番号</source>
        <translation>Line pen colour</translation>
    </message>
    <message>
        <source>線・線幅</source>
        <translation>Line line width</translation>
    </message>
    <message>
        <source>線・レイヤ番号</source>
        <translation>Line layer</translation>
    </message>
    <message>
        <source>線・レイヤグループ番号</source>
        <translation>Line layer group</translation>
    </message>
    <message>
        <source>線・属性フラグ</source>
        <translation>Line flags</translation>
    </message>
    <message>
        <source>線・始点Ｘ座標</source>
        <translation>Line start X</translation>
    </message>
    <message>
        <source>線・始点Ｙ座標</source>
        <translation>Line start Y</translation>
    </message>
    <message>
        <source>線・終点Ｘ座標</source>
        <translation>Line end X</translation>
    </message>
    <message>
        <source>線・終点Ｙ座標</source>
        <translation>Line end Y</translation>
    </message>
    <message>
        <source>字・曲線属性番号</source>
        <translation>Text curve group</translation>
    </message>
    <message>
        <source>字・(線種番号)</source>
        <translation>Text (Line type)</translation>
    </message>
    <message>
        <source>字・線色番号</source>
        <translation>Text pen colour</translation>
    </message>
    <message>
        <source>字・線幅</source>
        <translation>Text line width</translation>
    </message>
    <message>
        <source>字・レイヤ番号</source>
        <translation>Text layer</translation>
    </message>
    <message>
        <source>字・レイヤグループ番号</source>
        <translation>Text layer group</translation>
    </message>
    <message>
        <source>字・属性フラグ</source>
        <translation>Text flags</translation>
    </message>
    <message>
        <source>字・始点Ｘ座標</source>
        <translation>Text start X</translation>
    </message>
    <message>
        <source>字・始点Ｙ座標</source>
        <translation>Text start Y</translation>
    </message>
    <message>
        <source>字・終点Ｘ座標</source>
        <translation>Text end X</translation>
    </message>
    <message>
        <source>字・終点Ｙ座標</source>
        <translation>Text end Y</translation>
    </message>
    <message>
        <source>字・文字種</source>
        <translation>Text text style</translation>
    </message>
    <message>
        <source>字・文字サイズ横</source>
        <translation>Text text width</translation>
    </message>
    <message>
        <source>字・文字サイズ縦</source>
        <translation>Text text height</translation>
    </message>
    <message>
        <source>字・文字間隔</source>
        <translation>Text text spacing</translation>
    </message>
    <message>
        <source>字・角度</source>
        <translation>Text angle</translation>
    </message>
    <message>
        <source>字・フォント名</source>
        <translation>Text font</translation>
    </message>
    <message>
        <source>字・文字列</source>
        <translation>Text text</translation>
    </message>
    <message>
        <source>第１点Ｘ座標</source>
        <translation>Point 1 X</translation>
    </message>
    <message>
        <source>第１点Ｙ座標</source>
        <translation>Point 1 Y</translation>
    </message>
    <message>
        <source>第４点Ｘ座標</source>
        <translation>Point 4 X</translation>
    </message>
    <message>
        <source>第４点Ｙ座標</source>
        <translation>Point 4 Y</translation>
    </message>
    <message>
        <source>第２点Ｘ座標</source>
        <translation>Point 2 X</translation>
    </message>
    <message>
        <source>第２点Ｙ座標</source>
        <translation>Point 2 Y</translation>
    </message>
    <message>
        <source>第３点Ｘ座標</source>
        <translation>Point 3 X</translation>
    </message>
    <message>
        <source>第３点Ｙ座標</source>
        <translation>Point 3 Y</translation>
    </message>
    <message>
        <source>塗潰し色(任意色時)</source>
        <translation>Fill colour (own colour)</translation>
    </message>
    <message>
        <source>(線幅)</source>
        <translation>(Line width)</translation>
    </message>
    <message>
        <source>基準点Ｘ座標</source>
        <translation>Base point X</translation>
    </message>
    <message>
        <source>基準点Ｙ座標</source>
        <translation>Base point Y</translation>
    </message>
    <message>
        <source>Ｘ方向の倍率</source>
        <translation>X scale</translation>
    </message>
    <message>
        <source>Ｙ方向の倍率</source>
        <translation>Y scale</translation>
    </message>
    <message>
        <source>通し番号</source>
        <translation>Definition No.</translation>
    </message>
    <message>
        <source>背景色</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>線色１</source>
        <translation>Pen colour 1</translation>
    </message>
    <message>
        <source>線色２</source>
        <translation>Pen colour 2</translation>
    </message>
    <message>
        <source>線色３</source>
        <translation>Pen colour 3</translation>
    </message>
    <message>
        <source>線色４</source>
        <translation>Pen colour 4</translation>
    </message>
    <message>
        <source>線色５</source>
        <translation>Pen colour 5</translation>
    </message>
    <message>
        <source>線色６</source>
        <translation>Pen colour 6</translation>
    </message>
    <message>
        <source>線色７</source>
        <translation>Pen colour 7</translation>
    </message>
    <message>
        <source>線色８</source>
        <translation>Pen colour 8</translation>
    </message>
    <message>
        <source>グレー色</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>線種２</source>
        <translation>Line type 2</translation>
    </message>
    <message>
        <source>線種３</source>
        <translation>Line type 3</translation>
    </message>
    <message>
        <source>線種４</source>
        <translation>Line type 4</translation>
    </message>
    <message>
        <source>線種５</source>
        <translation>Line type 5</translation>
    </message>
    <message>
        <source>線種６</source>
        <translation>Line type 6</translation>
    </message>
    <message>
        <source>線種７</source>
        <translation>Line type 7</translation>
    </message>
    <message>
        <source>線種８</source>
        <translation>Line type 8</translation>
    </message>
    <message>
        <source>線種９</source>
        <translation>Line type 9</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>ランダム線%1</source>
        <translation>Random line %1</translation>
    </message>
    <message>
        <source>倍長線種番号%1</source>
        <translation>Double-length type %1</translation>
    </message>
</context>
<context>
    <name>JwDxfDialog</name>
    <message>
        <source>DXF出力</source>
        <translation>Export DXF</translation>
    </message>
    <message>
        <source>バージョン：</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>空間：</source>
        <translation>Space:</translation>
    </message>
    <message>
        <source>モデル空間のみ</source>
        <translation>Model space only</translation>
    </message>
    <message>
        <source>レイヤグループの縮尺ごとにビューポート</source>
        <translation>A viewport per layer group scale</translation>
    </message>
    <message>
        <source>図枠ごとにレイアウト</source>
        <translation>A layout per drawing frame</translation>
    </message>
    <message>
        <source>レイヤ名：</source>
        <translation>Layer names:</translation>
    </message>
    <message>
        <source>番号（1〜256）</source>
        <translation>Numbers (1-256)</translation>
    </message>
    <message>
        <source>レイヤ名</source>
        <translation>Layer name</translation>
    </message>
    <message>
        <source>レイヤグループ名-レイヤ名</source>
        <translation>Layer group name-layer name</translation>
    </message>
    <message>
        <source>文字スタイル：</source>
        <translation>Text styles:</translation>
    </message>
    <message>
        <source>文字種ごと</source>
        <translation>One per text style</translation>
    </message>
    <message>
        <source>一組</source>
        <translation>One pair</translation>
    </message>
    <message>
        <source>フォントごと</source>
        <translation>One per font</translation>
    </message>
    <message>
        <source>つながる線と円弧をポリラインにする</source>
        <translation>Join connected lines and arcs into polylines</translation>
    </message>
    <message>
        <source>寸法を DIMENSION にする</source>
        <translation>Dimensions as DIMENSION entities</translation>
    </message>
</context>
<context>
    <name>jw::JwGridDelegate</name>
    <message>
        <source>すべての列の幅を内容に合わせる</source>
        <translation>Fit every column to its contents</translation>
    </message>
    <message>
        <source>コピー（見出し付き）</source>
        <translation>Copy (with headers)</translation>
    </message>
    <message>
        <source>この表を CSV で保存…</source>
        <translation>Save this table as CSV…</translation>
    </message>
</context>
<context>
    <name>jw::JwGridModel</name>
    <message>
        <source>ブロック定義：%1</source>
        <translation>Block definition: %1</translation>
    </message>
</context>
<context>
    <name>jw::TForm1</name>
    <message>
        <source>レイヤ一覧</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>グループ %1 %2</source>
        <translation>Group %1 %2</translation>
    </message>
    <message>
        <source>レイヤ %1 %2</source>
        <translation>Layer %1 %2</translation>
    </message>
    <message>
        <source>範囲を拡大(&amp;Z)</source>
        <translation>&amp;Zoom Window</translation>
    </message>
    <message>
        <source>検索(&amp;S)…</source>
        <translation>&amp;Find…</translation>
    </message>
    <message>
        <source>検索：</source>
        <translation>Find:</translation>
    </message>
    <message>
        <source>表または報告の中の文字（Enter で次へ）</source>
        <translation>Text in a table or the report (Enter: next)</translation>
    </message>
    <message>
        <source>「%1」は見つかりません</source>
        <translation>"%1" not found</translation>
    </message>
    <message>
        <source>Jw_cad図面ファイル(*.jww)</source>
        <translation>Jw_cad drawing(*.jww)</translation>
    </message>
    <message>
        <source>Jw_cad図形ファイル(*.jws)</source>
        <translation>Jw_cad figure(*.jws)</translation>
    </message>
    <message>
        <source>ＳＣＯＰＥ&#x3000;テスト16</source>
        <translation>SCOPE Test 16</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>開く(&amp;O)…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>最近使ったファイル(&amp;R)</source>
        <translation>Open &amp;Recent</translation>
    </message>
    <message>
        <source>上書き保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)…</source>
        <translation>Save &amp;As…</translation>
    </message>
    <message>
        <source>図を保存(&amp;I)…</source>
        <translation>Export &amp;Picture…</translation>
    </message>
    <message>
        <source>DXF出力(&amp;D)…</source>
        <translation>Export &amp;DXF…</translation>
    </message>
    <message>
        <source>印刷(&amp;P)…</source>
        <translation>&amp;Print…</translation>
    </message>
    <message>
        <source>終了(&amp;Q)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>全体表示(&amp;F)</source>
        <translation>&amp;Fit Drawing</translation>
    </message>
    <message>
        <source>言語(&amp;L)</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)…</source>
        <translation>&amp;About zumenscope…</translation>
    </message>
    <message>
        <source>%1 %2

Jw_cad の図面（.jww）・図形（.jws）と旧形式のファイル（.jwc・.jwk）の中身を表示し、保存し直し、DXF・PNG・SVG・PDF に書き出します。

Qt %3</source>
        <translation>%1 %2

Shows what Jw_cad drawings (.jww), figures (.jws) and legacy files (.jwc, .jwk) hold, saves them again and exports them as DXF, PNG, SVG or PDF.

Qt %3</translation>
    </message>
    <message>
        <source>参照</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save As…</translation>
    </message>
    <message>
        <source>バージョン：</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>文字コード：</source>
        <translation>Encoding:</translation>
    </message>
    <message>
        <source>ヘッダ</source>
        <translation>Header</translation>
    </message>
    <message>
        <source>図面</source>
        <translation>Drawing</translation>
    </message>
    <message>
        <source>全体表示</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>図面をページに合わせる（Home）</source>
        <translation>Fit the drawing to the page (Home)</translation>
    </message>
    <message>
        <source>図を保存…</source>
        <translation>Export Picture…</translation>
    </message>
    <message>
        <source>表示中の範囲を PNG・SVG・PDF で保存</source>
        <translation>Save what the page shows as PNG, SVG or PDF</translation>
    </message>
    <message>
        <source>DXF出力…</source>
        <translation>Export DXF…</translation>
    </message>
    <message>
        <source>図面を DXF で書き出す（バージョン・空間などを選んで）</source>
        <translation>Export the drawing as DXF (choose release, space and more)</translation>
    </message>
    <message>
        <source>%1 - %2</source>
        <translation>%1 - %2</translation>
    </message>
    <message>
        <source>（なし）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>一覧を消去</source>
        <translation>Clear List</translation>
    </message>
    <message>
        <source>すべての対応ファイル(*.jww *.jws *.jwc *.jwk *.JWW *.JWS *.JWC *.JWK)</source>
        <translation>All supported files(*.jww *.jws *.jwc *.jwk *.JWW *.JWS *.JWC *.JWK)</translation>
    </message>
    <message>
        <source>Jw_cad 図面データ(*.jww)</source>
        <translation>Jw_cad drawings(*.jww)</translation>
    </message>
    <message>
        <source>Jw_cad 図形データ(*.jws)</source>
        <translation>Jw_cad figures(*.jws)</translation>
    </message>
    <message>
        <source>Jw_cad 旧形式の図面データ(*.jwc)</source>
        <translation>Jw_cad legacy drawings(*.jwc)</translation>
    </message>
    <message>
        <source>Jw_cad 旧形式の図形データ(*.jwk)</source>
        <translation>Jw_cad legacy figures(*.jwk)</translation>
    </message>
    <message>
        <source>図面ファイル「%1」の読み込みに失敗しました（%2）</source>
        <translation>Could not read drawing "%1" (%2)</translation>
    </message>
    <message>
        <source>図形ファイル「%1」の読み込みに失敗しました（%2）</source>
        <translation>Could not read figure "%1" (%2)</translation>
    </message>
    <message>
        <source>ファイル「%1」の読み込みに失敗しました（%2）</source>
        <translation>Could not read file "%1" (%2)</translation>
    </message>
    <message>
        <source>図面ファイル「%1」を開きました」</source>
        <translation>Opened drawing "%1"</translation>
    </message>
    <message>
        <source>図形ファイル「%1」を開きました」</source>
        <translation>Opened figure "%1"</translation>
    </message>
    <message>
        <source>ファイル「%1」を開きました</source>
        <translation>Opened file "%1"</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>保存する図面がありません（先に「参照」で図面を開いてください）</source>
        <translation>No drawing to save (open one first)</translation>
    </message>
    <message>
        <source>旧形式のファイル（.jwc・.jwk）はここでは保存できません</source>
        <translation>Legacy files (.jwc, .jwk) cannot be saved here</translation>
    </message>
    <message>
        <source>保存を取りやめました</source>
        <translation>Save cancelled</translation>
    </message>
    <message>
        <source>バージョン %1・%2 で保存すると、次のものは保存されません。
</source>
        <translation>Saving as version %1, %2 does not keep the following.
</translation>
    </message>
    <message>
        <source>
・</source>
        <translation>
• </translation>
    </message>
    <message>
        <source>どの挿入にも使われていないブロック定義が %1 個あります。そのまま保存されます。

</source>
        <translation>%1 block definitions are used by no insert. They are saved as they are.

</translation>
    </message>
    <message>
        <source>保存しますか？</source>
        <translation>Save?</translation>
    </message>
    <message>
        <source>使われていないブロック定義 %1 個を削除する</source>
        <translation>Remove the %1 unused block definitions</translation>
    </message>
    <message>
        <source>図形ファイル「%1」を保存しました</source>
        <translation>Saved figure "%1"</translation>
    </message>
    <message>
        <source>図面ファイル「%1」を保存しました</source>
        <translation>Saved drawing "%1"</translation>
    </message>
    <message>
        <source>（定義のないブロック挿入 %1 個を除きました）</source>
        <translation> (left out %1 block inserts without a definition)</translation>
    </message>
    <message>
        <source>（使われていないブロック定義 %1 個を削除しました）</source>
        <translation> (removed %1 unused block definitions)</translation>
    </message>
    <message>
        <source>図形ファイル「%1」の保存に失敗しました（%2）</source>
        <translation>Could not save figure "%1" (%2)</translation>
    </message>
    <message>
        <source>図面ファイル「%1」の保存に失敗しました（%2）</source>
        <translation>Could not save drawing "%1" (%2)</translation>
    </message>
    <message>
        <source>図面の要素 %1 個のうち %2 個は描いていません（ブロックが何重にも入れ子になり、描く量が図面の大きさに見合いません）</source>
        <translation>%2 of the drawing's %1 entities are not drawn (blocks nested so deeply that drawing them all is out of proportion to the drawing)</translation>
    </message>
    <message>
        <source>座標が数でない、または用紙から遠く離れた図形 %1 個は描いていません</source>
        <translation>%1 entities with coordinates that are not numbers or lie far off the paper are not drawn</translation>
    </message>
    <message>
        <source>保存する図がありません（先に「参照」で図面を開いてください）</source>
        <translation>No picture to save (open a drawing first)</translation>
    </message>
    <message>
        <source>PNG 画像(*.png)</source>
        <translation>PNG image(*.png)</translation>
    </message>
    <message>
        <source>SVG 画像(*.svg)</source>
        <translation>SVG image(*.svg)</translation>
    </message>
    <message>
        <source>PDF(*.pdf)</source>
        <translation>PDF(*.pdf)</translation>
    </message>
    <message>
        <source>図「%1」の保存に失敗しました（%2）</source>
        <translation>Could not save picture "%1" (%2)</translation>
    </message>
    <message>
        <source>拡張子は .png・.svg・.pdf のどれか</source>
        <translation>the extension must be .png, .svg or .pdf</translation>
    </message>
    <message>
        <source>図面がありません</source>
        <translation>no drawing</translation>
    </message>
    <message>
        <source>図「%1」を保存しました</source>
        <translation>Saved picture "%1"</translation>
    </message>
    <message>
        <source>書き出す図面がありません（先に「参照」で図面を開いてください）</source>
        <translation>No drawing to export (open one first)</translation>
    </message>
    <message>
        <source>DXF ファイル(*.dxf)</source>
        <translation>DXF file(*.dxf)</translation>
    </message>
    <message>
        <source>DXFファイル「%1」を書き出しました</source>
        <translation>Exported DXF "%1"</translation>
    </message>
    <message>
        <source>DXFファイル「%1」の書き出しに失敗しました（%2）</source>
        <translation>Could not export DXF "%1" (%2)</translation>
    </message>
    <message>
        <source>CSV ファイル(*.csv)</source>
        <translation>CSV file(*.csv)</translation>
    </message>
    <message>
        <source>表「%1」の CSV「%2」を保存できませんでした（%3）</source>
        <translation>Could not save table "%1" as CSV "%2" (%3)</translation>
    </message>
    <message>
        <source>表「%1」を CSV「%2」に保存しました</source>
        <translation>Saved table "%1" as CSV "%2"</translation>
    </message>
    <message>
        <source>印刷する図面がありません（先に「参照」で図面を開いてください）</source>
        <translation>No drawing to print (open one first)</translation>
    </message>
    <message>
        <source>図面を印刷しました</source>
        <translation>Printed the drawing</translation>
    </message>
    <message>
        <source>印刷に失敗しました</source>
        <translation>Printing failed</translation>
    </message>
</context>
</TS>
