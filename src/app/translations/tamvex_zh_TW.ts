<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ConcordanceExport</name>
    <message>
        <source>Could not write the file '%1': %2</source>
        <translation>無法寫入檔案「%1」：%2</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>篇名</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>頁面檔</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>前文</translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation>關鍵字</translation>
    </message>
    <message>
        <source>After</source>
        <translation>後文</translation>
    </message>
</context>
<context>
    <name>ConcordanceModel</name>
    <message>
        <source>篇名</source>
        <translation>篇名</translation>
    </message>
    <message>
        <source>前文</source>
        <translation>前文</translation>
    </message>
    <message>
        <source>關鍵字</source>
        <translation>關鍵字</translation>
    </message>
    <message>
        <source>後文</source>
        <translation>後文</translation>
    </message>
</context>
<context>
    <name>ConcordanceSource</name>
    <message>
        <source>Could not read the records of the database '%1': %2</source>
        <translation>無法讀取資料庫「%1」的記錄：%2</translation>
    </message>
<message><source>the file changed while it was read</source><translation>讀取時檔案已被更動</translation></message></context>
<context>
    <name>ConditionFile</name>
    <message>
        <source>沒有選擇檔案；請先在檔案清單中點選檔案。</source>
        <translation>沒有選擇檔案；請先在檔案清單中點選檔案。</translation>
    </message>
    <message>
        <source>找不到這個檔案（可能已被移除或改名）。</source>
        <translation>找不到這個檔案（可能已被移除或改名）。</translation>
    </message>
    <message>
        <source>這不是檔案。</source>
        <translation>這不是檔案。</translation>
    </message>
    <message>
        <source>無法讀取這個檔案（%1）。</source>
        <translation>無法讀取這個檔案（%1）。</translation>
    </message>
    <message>
        <source>這個檔案是唯讀的。</source>
        <translation>這個檔案是唯讀的。</translation>
    </message>
    <message>
        <source>資料夾 %1 已不存在或不是資料夾。</source>
        <translation>資料夾 %1 已不存在或不是資料夾。</translation>
    </message>
    <message>
        <source>讀取失敗（%1）。</source>
        <translation>讀取失敗（%1）。</translation>
    </message>
    <message>
        <source>寫入失敗（%1）；檔案可能只寫入了一部分。</source>
        <translation>寫入失敗（%1）；檔案可能只寫入了一部分。</translation>
    </message>
    <message>
        <source>寫入失敗（%1）；檔案未變更。</source>
        <translation>寫入失敗（%1）；檔案未變更。</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>檔案太大（超過 %1 MB），不是條件檔。</source>
        <translation>檔案太大（超過 %1 MB），不是條件檔。</translation>
    </message>
</context>
<context>
    <name>ConditionText</name>
    <message>
        <source>這部電腦沒有 Big5（字碼頁 950）的轉換表。</source>
        <translation>這部電腦沒有 Big5（字碼頁 950）的轉換表。</translation>
    </message>
    <message>
        <source>第 %1 行的位元組 %2（檔案第 %3 位元組起）不是 Big5（字碼頁 950）文字；為免存檔時改壞內容，檔案未載入。</source>
        <translation>第 %1 行的位元組 %2（檔案第 %3 位元組起）不是 Big5（字碼頁 950）文字；為免存檔時改壞內容，檔案未載入。</translation>
    </message>
    <message>
        <source>檔案內容不是 Big5（字碼頁 950）文字；為免存檔時改壞內容，檔案未載入。</source>
        <translation>檔案內容不是 Big5（字碼頁 950）文字；為免存檔時改壞內容，檔案未載入。</translation>
    </message>
    <message>
        <source>第 %1 行第 %2 字 %3 無法以 Big5（字碼頁 950）存檔；檔案未變更。</source>
        <translation>第 %1 行第 %2 字 %3 無法以 Big5（字碼頁 950）存檔；檔案未變更。</translation>
    </message>
    <message>
        <source>內容無法以 Big5（字碼頁 950）存檔；檔案未變更。</source>
        <translation>內容無法以 Big5（字碼頁 950）存檔；檔案未變更。</translation>
    </message>
</context>
<context>
    <name>ContentDatabase</name>
    <message>
        <source> Install the collection's database file jst.mdb in the program folder again.</source>
        <translation>請將全文資料庫檔 jst.mdb 重新安裝到程式資料夾。</translation>
    </message>
    <message>
        <source>Could not use the database '%1': %2</source>
        <translation>無法使用資料庫「%1」：%2</translation>
    </message>
    <message>
        <source>The database '%1' is locked by another program (%2). Close that program or wait until it is done, then search again.</source>
        <translation>資料庫「%1」正被其他程式鎖定（%2）。請關閉該程式或等它結束後，再搜尋一次。</translation>
    </message>
    <message>
        <source> (database '%1').</source>
        <translation>（資料庫「%1」）。</translation>
    </message>
    <message>
        <source>it is not a file (a folder or a special file has its name). Remove it.</source>
        <translation>這不是檔案（有同名的資料夾或特殊檔案）。請將它移除。</translation>
    </message>
    <message>
        <source>Could not find file '%1'.</source>
        <translation>找不到檔案「%1」。</translation>
    </message>
    <message>
        <source>the file is neither an SQLite nor a Jet database, or cannot be read.</source>
        <translation>這個檔案不是 SQLite 或 Jet 資料庫，或無法讀取。</translation>
    </message>
    <message>
        <source>The connection string names no data source.</source>
        <translation>連線字串沒有指定資料來源。</translation>
    </message>
    <message>
        <source> Change the search words and search again.</source>
        <translation>請修改搜尋的關鍵字後再搜尋一次。</translation>
    </message>
    <message>
        <source>The database '%1' was changed by another program while it was read. Search again once that program is done.</source>
        <translation>資料庫「%1」在讀取時被其他程式改寫。請待該程式完成後再搜尋一次。</translation>
    </message>
    <message>
        <source>The database '%1' holds an unfinished change of a program that stopped while writing it (the file '%1-journal' beside it), and this program may not write there to undo it. Nothing is lost: the change is rolled back the first time the file is opened by a program that may write it (for example, as its owner: sqlite3 '%1' 'select 1'). Then search again.</source>
        <translation>資料庫「%1」留有一項未完成的修改：寫入它的程式中途停止（旁邊留下「%1-journal」檔），而本程式無權在該處寫入以復原。資料並未遺失：只要以可寫入該檔的程式開啟一次（例如由檔案擁有者執行 sqlite3 '%1' 'select 1'），該修改即被撤回。之後請再搜尋一次。</translation>
    </message>
    <message>
        <source>Could not use the database '%1': its full path is longer than the %2 bytes the database engine can open. Move the collection to a folder with a shorter path.</source>
        <translation>無法使用資料庫「%1」：它的完整路徑超過資料庫引擎能開啟的 %2 位元組。請把文庫移到路徑較短的資料夾。</translation>
    </message>
</context>
<context>
    <name>DesktopArguments</name>
    <message>
        <source>usage: tamvex [--program-folder DIR | DIR | DIR/jst.mdb]</source>
        <translation>用法：tamvex [--program-folder 資料夾 | 資料夾 | 資料夾/jst.mdb]</translation>
    </message>
    <message>
        <source>No collection folder at '%1'.</source>
        <translation>「%1」不是文庫資料夾。</translation>
    </message>
    <message>
        <source>No collection in '%1': the database %2 is not there. Open the folder that holds the collection's jst.mdb.</source>
        <translation>「%1」中沒有文庫：找不到資料庫 %2。請開啟存放文庫 jst.mdb 的資料夾。</translation>
    </message>
    <message>
        <source>Full-text search of a collection of classical Chinese medical texts.

  (no argument)         open the collection installed beside the program
  --program-folder DIR  open the collection in DIR, the folder that holds jst.mdb
  DIR or DIR/jst.mdb    the same, as a file manager passes it
  --help, -h            print this help and end
  --version             print the version and end

Scripts search, mark and export with tamvex-cli.
</source>
        <translation>古醫籍全文檢索。

  （不加參數）            開啟與程式一同安裝的文庫
  --program-folder 資料夾  開啟該資料夾中的文庫（即存放 jst.mdb 的資料夾）
  資料夾 或 資料夾/jst.mdb  同上，如檔案管理員所傳
  --help, -h              顯示此說明後結束
  --version               顯示版本後結束

腳本可用 tamvex-cli 搜尋、標色及匯出。
</translation>
        <source>'%1' is a folder, not the collection's database file jst.mdb.</source>
        <translation>「%1」是資料夾，不是文庫的資料庫檔 jst.mdb。</translation>
    </message>
</context>
<context>
    <name>DirListBox</name>
    <message>
        <source>%1：找不到這個資料夾（磁碟可能未就緒或已卸載）。</source>
        <translation>%1：找不到這個資料夾（磁碟可能未就緒或已卸載）。</translation>
    </message>
    <message>
        <source>%1：無法讀取這個資料夾。</source>
        <translation>%1：無法讀取這個資料夾。</translation>
    </message>
</context>
<context>
    <name>Failure</name>
    <message>
        <source>錯誤 %1：%2</source>
        <translation>錯誤 %1：%2</translation>
    </message>
    <message>
        <source>The search was abandoned.</source>
        <translation>已放棄此次搜尋。</translation>
    </message>
</context>
<context>
    <name>FrmConcordance</name>
    <message>
        <source>-關鍵字索引</source>
        <translation>-關鍵字索引</translation>
    </message>
    <message>
        <source>篩選：輸入文字，只列出含有它的行</source>
        <translation>篩選：輸入文字，只列出含有它的行</translation>
    </message>
    <message>
        <source>依搜尋結果順序</source>
        <translation>依搜尋結果順序</translation>
    </message>
    <message>
        <source>依前文排序（由近而遠）</source>
        <translation>依前文排序（由近而遠）</translation>
    </message>
    <message>
        <source>依後文排序</source>
        <translation>依後文排序</translation>
    </message>
    <message>
        <source>依篇名排序</source>
        <translation>依篇名排序</translation>
    </message>
    <message>
        <source>前後 </source>
        <translation>前後 </translation>
    </message>
    <message>
        <source> 字</source>
        <translation> 字</translation>
    </message>
    <message>
        <source>匯出…</source>
        <translation>匯出…</translation>
    </message>
    <message>
        <source>複製</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>關鍵字索引需要搜尋的關鍵字：請先輸入關鍵字並搜尋，再按 F9。</source>
        <translation>關鍵字索引需要搜尋的關鍵字：請先輸入關鍵字並搜尋，再按 F9。</translation>
    </message>
    <message>
        <source>關鍵字索引：搜尋結果的內文中沒有「%1」出現之處。</source>
        <translation>關鍵字索引：搜尋結果的內文中沒有「%1」出現之處。</translation>
    </message>
    <message>
        <source>共 %L1 處，出自 %L2 筆記錄</source>
        <translation>共 %L1 處，出自 %L2 筆記錄</translation>
    </message>
    <message>
        <source>（篩選後 %L1 處）</source>
        <translation>（篩選後 %L1 處）</translation>
    </message>
    <message>
        <source>以 Tab 分隔的文字 (*.tsv);;以逗號分隔的文字 (*.csv)</source>
        <translation>以 Tab 分隔的文字 (*.tsv);;以逗號分隔的文字 (*.csv)</translation>
    </message>
    <message>
        <source>Export the concordance</source>
        <translation>匯出關鍵字索引</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>儲存於：</translation>
    </message>
    <message>
        <source>File name:</source>
        <translation>檔案名稱：</translation>
    </message>
    <message>
        <source>Save as type:</source>
        <translation>存檔類型：</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
<message>
        <source>匯出關鍵字索引</source>
        <translation>匯出關鍵字索引</translation>
    </message>
    <message>
        <source>Reading the occurrences of «%1»… (Esc stops)</source>
        <translation>正在讀取「%1」出現之處……（按 Esc 停止）</translation>
    </message>
    <message>
        <source>These lines belong to the previous search «%1»; the listed search «%2» has none. Press F9 after a search with terms.</source>
        <translation>以下各行屬於前一次搜尋「%1」；目前列出的搜尋「%2」沒有可列之處。請以含關鍵字的搜尋後再按 F9。</translation>
    </message>
    <message>
        <source>Previous search «%1»: </source>
        <translation>前一次搜尋「%1」：</translation>
    </message>
<message><source>%L1 occurrences; only the first %L2 are shown, from %L3 records</source><translation>共 %L1 處，只顯示前 %L2 處，出自 %L3 筆記錄</translation></message></context>
<context>
    <name>FrmIni</name>
    <message>
        <source>無法開啟示範頁 %1：找不到可用的瀏覽器。請安裝網頁瀏覽器（xdg-open）後再試。</source>
        <translation>無法開啟示範頁 %1：找不到可用的瀏覽器。請安裝網頁瀏覽器（xdg-open）後再試。</translation>
    </message>
</context>
<context>
    <name>FrmTamvexMain</name>
    <message>
        <source>搜尋中……按 Esc 停止</source>
        <translation>搜尋中……按 Esc 停止</translation>
    </message>
<message>
        <source>%L1 records</source>
        <translation>共 %L1 筆</translation>
    </message>
    <message>
        <source>%L1 records for «%2»</source>
        <translation>共 %L1 筆：「%2」</translation>
    </message>
    <message>
        <source>%L1 records so far for «%2»: the search was stopped</source>
        <translation>已列出 %L1 筆：「%2」（搜尋已停止）</translation>
    </message>
    <message>
        <source>The record «%1» is not among the listed records: search for its terms again to go to it.</source>
        <translation>「%1」不在目前列出的篇目中：請再搜尋其關鍵字，即可前往。</translation>
    </message>
</context>
<context>
    <name>HighlightedPageWriter</name>
    <message>
        <source>: </source>
        <translation>：</translation>
    </message>
    <message>
        <source>Cannot create the folder</source>
        <translation>無法建立資料夾</translation>
    </message>
    <message>
        <source>Cannot open the page</source>
        <translation>無法開啟網頁</translation>
    </message>
    <message>
        <source>Cannot read the page</source>
        <translation>無法讀取網頁</translation>
    </message>
    <message>
        <source>Cannot delete the old temporary page</source>
        <translation>無法刪除舊的暫存網頁</translation>
    </message>
    <message>
        <source>Cannot create the temporary page</source>
        <translation>無法建立暫存網頁</translation>
    </message>
    <message>
        <source>Cannot write the temporary page</source>
        <translation>無法寫入暫存網頁</translation>
    </message>
    <message>
        <source>The page is not a regular file (a FIFO, a device or a socket has its name)</source>
        <translation>頁面檔不是一般檔案（其名稱為 FIFO、裝置或 socket 所用），未載入</translation>
    </message>
    <message>
        <source>The page is larger than %1 MB</source>
        <translation>頁面檔大於 %1 MB，未載入</translation>
    </message>
    <message>
        <source>The page file of this record is missing</source>
        <translation>找不到這一筆的頁面檔</translation>
    </message>
</context>
<context>
    <name>IndexBuild</name>
    <message>
        <source>out of memory</source>
        <translation>記憶體不足</translation>
    </message>
    <message>
        <source>a record went missing while it was read</source>
        <translation>讀取時有一筆記錄不見了</translation>
    </message>
    <message>
        <source>cannot open the file</source>
        <translation>無法開啟檔案</translation>
    </message>
    <message>
        <source>(open connection)</source>
        <translation>（已開啟的連線）</translation>
    </message>
    <message>
        <source>Could not index the database '%1': %2</source>
        <translation>無法為資料庫「%1」建立索引：%2</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>maindata has a column named _rowid_ that hides the row id</source>
        <translation>maindata 資料表有名為 _rowid_ 的欄位，遮住了列號</translation>
    </message>
    <message>
        <source>no such table: maindata</source>
        <translation>沒有 maindata 資料表</translation>
    </message>
    <message>
        <source>maindata has no row ids</source>
        <translation>maindata 資料表沒有列號</translation>
    </message>
    <message>
        <source>maindata holds more than 4294967295 records</source>
        <translation>maindata 資料表的記錄超過 4294967295 筆</translation>
    </message>
    <message>
        <source>cannot read the scratch file</source>
        <translation>無法讀取暫存檔</translation>
    </message>
    <message>
        <source>the postings could not be kept</source>
        <translation>無法保存各字的出處清單</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>cannot create a scratch file in '%1': %2</source>
        <translation>無法在「%1」建立暫存檔：%2</translation>
    </message>
    <message>
        <source>cannot write the scratch file in '%1': %2</source>
        <translation>無法寫入「%1」中的暫存檔：%2</translation>
    </message>
<message>
        <source>cannot write the scratch file: %1</source>
        <translation>無法寫入暫存檔：%1</translation>
    </message>
</context>
<context>
    <name>IndexFile</name>
    <message>
        <source>Index file '%1': %2</source>
        <translation>索引檔「%1」：%2</translation>
    </message>
    <message>
        <source>too short</source>
        <translation>太短</translation>
    </message>
    <message>
        <source>of another format</source>
        <translation>格式不同</translation>
    </message>
    <message>
        <source>damaged header</source>
        <translation>檔頭已損壞</translation>
    </message>
    <message>
        <source>made for another database file</source>
        <translation>是為另一個資料庫檔建立的</translation>
    </message>
    <message>
        <source>damaged (sizes)</source>
        <translation>已損壞（大小不符）</translation>
    </message>
    <message>
        <source>damaged checksums</source>
        <translation>已損壞（檢查碼不符）</translation>
    </message>
    <message>
        <source>no memory to read it</source>
        <translation>記憶體不足，無法讀取</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>不存在</translation>
    </message>
    <message>
        <source>cannot be created (%1)</source>
        <translation>無法建立（%1）</translation>
    </message>
    <message>
        <source>cannot be written (%1)</source>
        <translation>無法寫入（%1）</translation>
    </message>
<message>
        <source>cannot be written</source>
        <translation>無法寫入</translation>
    </message>
    </context>
<context>
    <name>JetDatabase</name>
    <message>
        <source> Install an undamaged copy of the collection's database file jst.mdb in the program folder.</source>
        <translation>請將未損壞的全文資料庫檔 jst.mdb 安裝到程式資料夾。</translation>
    </message>
    <message>
        <source> Install the program again.</source>
        <translation>請重新安裝本程式。</translation>
    </message>
    <message>
        <source>Could not read the Jet database '%1': %2</source>
        <translation>無法讀取 Jet 資料庫「%1」：%2</translation>
    </message>
    <message>
        <source>the file does not exist.</source>
        <translation>檔案不存在。</translation>
    </message>
    <message>
        <source>the file is not a Jet database or cannot be read.</source>
        <translation>這個檔案不是 Jet 資料庫，或無法讀取。</translation>
    </message>
    <message>
        <source>.</source>
        <comment>the mark that ends a reason</comment>
        <translation>。</translation>
    </message>
</context>
<context>
    <name>JetReader</name>
    <message>
        <source>the file cannot be opened as a Jet database</source>
        <translation>無法以 Jet 資料庫開啟這個檔案</translation>
    </message>
    <message>
        <source>the file's code page %1 is not known to this system</source>
        <translation>本系統不認得這個檔案的字碼頁 %1</translation>
    </message>
    <message>
        <source>the file's table catalogue cannot be read; the file is damaged or not a Jet database</source>
        <translation>無法讀取檔案的資料表目錄；檔案已損壞或不是 Jet 資料庫</translation>
    </message>
    <message>
        <source>the file holds no table maindata</source>
        <translation>檔案中沒有 maindata 資料表</translation>
    </message>
    <message>
        <source>the definition of table maindata cannot be read; the file is damaged</source>
        <translation>無法讀取 maindata 資料表的定義；檔案已損壞</translation>
    </message>
    <message>
        <source>table maindata has no column %1</source>
        <translation>maindata 資料表沒有 %1 欄位</translation>
    </message>
    <message>
        <source>row %1 of table maindata cannot be located again</source>
        <translation>maindata 資料表的第 %1 筆無法再次找到</translation>
    </message>
    <message>
        <source>row %1 of table maindata cannot be read</source>
        <translation>maindata 資料表的第 %1 筆無法讀取</translation>
    </message>
    <message>
        <source>row %1 of table maindata, column %2 has a damaged memo header</source>
        <translation>maindata 資料表第 %1 筆的 %2 欄位：備忘欄的標頭已損壞</translation>
    </message>
    <message>
        <source>row %1 of table maindata, column %2: its memo value is damaged (%3 bytes read, %4 declared); the file is damaged</source>
        <translation>maindata 資料表第 %1 筆的 %2 欄位：備忘欄的內容已損壞（讀到 %3 位元組，應有 %4 位元組）；檔案已損壞</translation>
    </message>
</context>
<context>
    <name>JetReaderProcess</name>
    <message>
        <source>%1 (reader: %2)</source>
        <translation>%1（讀取程式：%2）</translation>
    </message>
    <message>
        <source>the Jet reader program '%1' is missing or cannot be run</source>
        <translation>Jet 讀取程式「%1」不存在或無法執行</translation>
    </message>
    <message>
        <source>the Jet reader program '%1' could not be started: %2</source>
        <translation>無法啟動 Jet 讀取程式「%1」：%2</translation>
    </message>
    <message>
        <source>reading took longer than %1 seconds and was stopped; the file may be damaged</source>
        <translation>讀取超過 %1 秒，已停止；檔案可能已損壞</translation>
    </message>
    <message>
        <source>the Jet reader stopped abnormally; the file may be damaged</source>
        <translation>Jet 讀取程式異常結束；檔案可能已損壞</translation>
    </message>
    <message>
        <source>the Jet reader's output ended early (exit code %1)</source>
        <translation>Jet 讀取程式的輸出提前結束（結束代碼 %1）</translation>
    </message>
    <message>
        <source>the Jet reader sent %1 rows but counted %2</source>
        <translation>Jet 讀取程式送出 %1 筆，卻計數為 %2 筆</translation>
    </message>
    <message>
        <source>%1 rows of table maindata could be read, but the table holds %2; the file is damaged</source>
        <translation>資料表 maindata 只讀到 %1 筆，但它有 %2 筆；檔案已損壞</translation>
    </message>
</context>
<context>
    <name>JetSqliteLoader</name>
    <message>
        <source>the in-memory copy could not be built: %1</source>
        <translation>無法在記憶體中建立資料副本：%1</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>記憶體不足</translation>
    </message>
</context>
<context>
    <name>JetStatement</name>
    <message>
        <source>Syntax error in query: %1.</source>
        <translation>查詢語法錯誤：%1。</translation>
    </message>
    <message>
        <source>a string without its closing apostrophe</source>
        <translation>字串缺少結尾的單引號</translation>
    </message>
    <message>
        <source>a "[" name without its "]"</source>
        <translation>以「[」開頭的名稱缺少「]」</translation>
    </message>
    <message>
        <source>Invalid procedure call or argument: chr(%1).</source>
        <translation>程序呼叫或引數無效：chr(%1)。</translation>
    </message>
</context>
<context>
    <name>JetWireParser</name>
    <message>
        <source>the reader's output does not start with the expected mark</source>
        <translation>讀取程式的輸出開頭沒有應有的標記</translation>
    </message>
    <message>
        <source>the reader wrote data after its last record</source>
        <translation>讀取程式在最後一筆紀錄之後還寫出資料</translation>
    </message>
    <message>
        <source>the reader's output holds an unknown record</source>
        <translation>讀取程式的輸出含有不明的紀錄</translation>
    </message>
    <message>
        <source>the reader's output holds a value of unknown kind</source>
        <translation>讀取程式的輸出含有不明種類的值</translation>
    </message>
</context>
<context>
    <name>LikePattern</name>
    <message>
        <source>Invalid pattern string: %1 in the like pattern '%2'.</source>
        <translation>比對樣式「%2」無效：%1。</translation>
    </message>
    <message>
        <source>a "[" without its "]"</source>
        <translation>「[」沒有對應的「]」</translation>
    </message>
    <message>
        <source>a range that runs backwards</source>
        <translation>範圍的起點大於終點</translation>
    </message>
</context>
<context>
    <name>OwnFolder</name>
    <message>
        <source>No folder was given for the program's own files.</source>
        <translation>沒有指定存放程式自身檔案的資料夾。</translation>
    </message>
    <message>
        <source>Could not create the folder '%1': %2</source>
        <translation>無法建立資料夾「%1」：%2</translation>
    </message>
    <message>
        <source>The folder '%1' is a symbolic link; the program writes its files only into a real folder.</source>
        <translation>資料夾「%1」是符號連結；程式只把自身的檔案寫入真正的資料夾。</translation>
    </message>
    <message>
        <source>Could not open the folder '%1': %2</source>
        <translation>無法開啟資料夾「%1」：%2</translation>
    </message>
    <message>
        <source>The folder '%1' belongs to another user; the program writes its files only into a folder of its user.</source>
        <translation>資料夾「%1」屬於其他使用者；程式只把自身的檔案寫入本使用者的資料夾。</translation>
    </message>
    <message>
        <source>Everyone may write into the folder '%1' and remove what others made there (no sticky bit); the program does not keep its files there.</source>
        <translation>任何人都可寫入資料夾「%1」並刪除他人在其中建立的檔案（未設定黏著位元）；程式不在那裡存放自身的檔案。</translation>
    </message>
</context>
<context>
    <name>PageHitView</name>
    <message>
        <source>Locating…</source>
        <translation>定位中…</translation>
    </message>
</context>
<context>
    <name>PageHits</name>
    <message>
        <source>共 %1 處</source>
        <translation>共 %1 處</translation>
    </message>
    <message>
        <source>第 %1／%2 處</source>
        <translation>第 %1／%2 處</translation>
    </message>
</context>
<context>
    <name>RecordPrinter</name>
    <message>
        <source>沒有可用的印表機，無法列印。請先在系統中安裝或設定預設印表機。</source>
        <translation>沒有可用的印表機，無法列印。請先在系統中安裝或設定預設印表機。</translation>
    </message>
    <message>
        <source>無法開始列印：印表機沒有回應。</source>
        <translation>無法開始列印：印表機沒有回應。</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>it does not exist</source>
        <translation>它不存在</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>它是資料夾，不是檔案</translation>
    </message>
    <message>
        <source>it is not a regular file (a FIFO, a device or a socket has its name)</source>
        <translation>它不是一般檔案（同名的是管線、裝置或通訊端）</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>它大於 %1 MB</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>它大於 %1 位元組</translation>
    </message>
    <message>
        <source>it cannot be read (%1)</source>
        <translation>無法讀取（%1）</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>它是符號連結</translation>
    </message>
</context>
<context>
    <name>SqliteDialect</name>
    <message>
        <source>pattern group missing</source>
        <translation>缺少比對樣式組</translation>
    </message>
    <message>
        <source>Invalid procedure call or argument</source>
        <translation>程序呼叫或引數無效</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>The statement was rejected</source>
        <translation>查詢陳述式遭到拒絕</translation>
    </message>
    <message>
        <source>The statement is empty.</source>
        <translation>查詢陳述式是空的。</translation>
    </message>
    <message>
        <source>Characters found after end of SQL statement.</source>
        <translation>SQL 陳述式結尾之後還有字元。</translation>
    </message>
    <message>
        <source>Only a select of two columns can run.</source>
        <translation>只能執行選取兩個欄位的 select 陳述式。</translation>
    </message>
    <message>
        <source>The statement failed</source>
        <translation>查詢陳述式執行失敗</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>the disk is full</source>
        <translation>磁碟已滿</translation>
    </message>
    <message>
        <source>the disk quota is used up</source>
        <translation>磁碟配額已用盡</translation>
    </message>
    <message>
        <source>the data was written only in part</source>
        <translation>資料只寫入了一部分</translation>
    </message>
</context>
<context>
    <name>TamvexCli</name>
    <message>
        <source>tamvex-cli kwic: %1
usage: tamvex-cli kwic [--variants] [--raw] [--program-folder DIR] [--width N] QUERY
</source>
        <translation>tamvex-cli kwic：%1
用法：tamvex-cli kwic [--variants] [--raw] [--program-folder 資料夾] [--width 字數] 查詢
</translation>
    </message>
    <message>
        <source>--width takes a number of characters from 0 to 10000, not '%1'.</source>
        <translation>--width 要給 0 到 10000 的字數，而不是「%1」。</translation>
    </message>
    <message>
        <source>unknown option '%1'.</source>
        <translation>不明的選項「%1」。</translation>
    </message>
    <message>
        <source>give one QUERY (quote it when it holds blanks).</source>
        <translation>請給一個查詢（含空白時請加上引號）。</translation>
    </message>
    <message>
        <source>tamvex-cli kwic: the query has no term to look for.
</source>
        <translation>tamvex-cli kwic：查詢中沒有要找的關鍵字。
</translation>
    </message>
    <message>
        <source>tamvex-cli kwic: no occurrence of the terms.
</source>
        <translation>tamvex-cli kwic：找不到關鍵字出現之處。
</translation>
    </message>
    <message>
        <source>[%1%2] %3/%4 records  %5 MB/s  %6 s left </source>
        <translation>[%1%2] %3/%4 筆  %5 MB/秒  尚餘 %6 秒 </translation>
    </message>
    <message>
        <source>Note: this collection is large (%1 MB) and has no index, so every search reads all of it. Run once
  tamvex-cli index --program-folder '%2'
and later searches answer much faster.
</source>
        <translation>提示：此文庫甚大（%1 MB）而尚無索引，每次搜尋都須讀遍全部內容。請先執行一次
  tamvex-cli index --program-folder '%2'
之後的搜尋即快得多。
</translation>
    </message>
<message>
        <source>tamvex-cli kwic: %1
usage: tamvex-cli kwic [--variants] [--program-folder DIR] [--width N] QUERY
</source>
        <translation>tamvex-cli kwic：%1
用法：tamvex-cli kwic [--variants] [--program-folder 資料夾] [--width 字數] 查詢
</translation>
    </message>
    <message numerus="yes">
        <source>imported  %1 -&gt; %2 (%n record(s), %3)</source>
        <translation>
            <numerusform>已匯入 %1 -&gt; %2（%n 篇，%3）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>replaced  %1 -&gt; %2 (%n record(s), %3)</source>
        <translation>
            <numerusform>已更新 %1 -&gt; %2（%n 篇，%3）</numerusform>
        </translation>
    </message>
    <message>
        <source>unchanged %1: %2</source>
        <translation>未變 %1：%2</translation>
    </message>
    <message>
        <source>skipped   %1: %2</source>
        <translation>略過 %1：%2</translation>
    </message>
    <message numerus="yes">
        <source>; %n byte(s) could not be decoded</source>
        <translation>
            <numerusform>；%n 個位元組無法解碼</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n character(s) outside code page 950 written as references</source>
        <translation>
            <numerusform>；%n 個字元不在字碼頁 950 中，以字元參照寫出</numerusform>
        </translation>
    </message>
    <message>
        <source>The term index could not be made (searches read the whole collection): %1</source>
        <translation>無法建立索引（搜尋將逐篇讀取整個文庫）：%1</translation>
    </message>
    <message>
        <source>%1: %2 imported, %3 replaced, %4 unchanged, %5 skipped; %6 records written
</source>
        <translation>%1：匯入 %2 個，更新 %3 個，未變 %4 個，略過 %5 個；寫入 %6 篇
</translation>
    </message>
    <message>
        <source>--into needs a folder</source>
        <translation>--into 需要一個資料夾</translation>
    </message>
    <message>
        <source>unknown encoding %1 (for example UTF-8, GB18030, Big5, Big5-HKSCS, UTF-16LE)</source>
        <translation>不明的編碼 %1（例如 UTF-8、GB18030、Big5、Big5-HKSCS、UTF-16LE）</translation>
    </message>
    <message>
        <source>--split takes auto, none or a regular expression; %1 is none</source>
        <translation>--split 須為 auto、none 或正規表示式；%1 皆不是</translation>
    </message>
    <message>
        <source>%1 %2/%3 files  %4 MB/s  %5 s left </source>
        <translation>%1 %2/%3 個檔案  %4 MB/s  尚餘 %5 秒 </translation>
    </message>
    <message>
        <source>%1 %2/%3 records written </source>
        <translation>%1 已寫入 %2/%3 篇 </translation>
    </message>
    <message>
        <source>%1 making the term index </source>
        <translation>%1 建立索引中 </translation>
    </message>
    <message><source>%1 needs a value.</source><translation>%1 需要一個值。</translation></message><message><source>wrong number of arguments.</source><translation>引數數目不對。</translation></message><message><source>tamvex-cli: the output could not be written whole: %1</source><translation>tamvex-cli：輸出未能完整寫出：%1</translation></message>    <message>
        <source>--min-identity takes a percentage from 0 to 100, not '%1'.</source>
        <translation>--min-identity 要給 0 到 100 的百分比，而不是「%1」。</translation>
    </message>
    <message>
        <source>--min-length takes a number of characters from 1 to %1, not '%2'.</source>
        <translation>--min-length 要給 1 到 %1 的字數，而不是「%2」。</translation>
    </message>
    <message>
        <source>tamvex-cli parallels: the passage needs at least two characters other than punctuation, symbols and blanks.</source>
        <translation>tamvex-cli parallels：文句除標點、符號及空白外，至少要有兩個字。</translation>
    </message>
    <message>
        <source>tamvex-cli parallels: the passage has %1 characters; at most %2 are compared.</source>
        <translation>tamvex-cli parallels：文句有 %1 字，最多只能比對 %2 字。</translation>
    </message>
    <message>
        <source>tamvex-cli parallels: this collection has no index, so every record was read (slower); tamvex-cli index makes one.</source>
        <translation>tamvex-cli parallels：此文庫沒有索引，故逐篇讀過（較慢）；執行 tamvex-cli index 即可建立索引。</translation>
    </message>
    <message>
        <source>tamvex-cli parallels: no parallel passage found.</source>
        <translation>tamvex-cli parallels：找不到相似段落。</translation>
    </message>
<message><source>--depth takes a number of folder levels from 0 to 1000, not '%1'.</source><translation>--depth 須為 0 到 1000 的資料夾層數，不是「%1」。</translation></message><message>
        <source>usage: tamvex-cli statement [--variants] [--extended] [--program-folder DIR] QUERY
       tamvex-cli search [--variants] [--extended] [--program-folder DIR] QUERY
       tamvex-cli index [--program-folder DIR]
       tamvex-cli mark [--variants] [--program-folder DIR] PAGEPATH TERMS
       tamvex-cli mark --extended [--variants] [--program-folder DIR] PAGEPATH QUERY
       tamvex-cli kwic [--variants] [--extended] [--raw] [--program-folder DIR] [--width N] QUERY
       tamvex-cli parallels [--min-identity P] [--min-length L] [--variants] [--program-folder DIR] PASSAGE
       tamvex-cli stats [--extended] [--variants] [--depth K] [--program-folder DIR] QUERY
       tamvex-cli import [--into DIR] [--encoding NAME] [--split auto|none|REGEX] SOURCE...
--variants: each character also finds its variant and traditional forms
(the table variant-classes.txt beside the program, with variant-edits.txt there and in DIR)
--extended: the query is read in the extended language (NEAR/n, BEFORE/n, |, -, !)
</source>
        <translation>用法：tamvex-cli statement [--variants] [--extended] [--program-folder 資料夾] 查詢
      tamvex-cli search [--variants] [--extended] [--program-folder 資料夾] 查詢
      tamvex-cli index [--program-folder 資料夾]
      tamvex-cli mark [--variants] [--program-folder 資料夾] 頁面路徑 關鍵字
      tamvex-cli mark --extended [--variants] [--program-folder 資料夾] 頁面路徑 查詢
      tamvex-cli kwic [--variants] [--extended] [--raw] [--program-folder 資料夾] [--width 字數] 查詢
      tamvex-cli parallels [--min-identity 百分比] [--min-length 字數] [--variants] [--program-folder 資料夾] 文句
      tamvex-cli stats [--extended] [--variants] [--depth 層數] [--program-folder 資料夾] 查詢
      tamvex-cli import [--into 資料夾] [--encoding 編碼] [--split auto|none|正規表示式] 來源…
--variants：每個字也找它的異體字與繁體字
（依程式資料夾中的異體字表 variant-classes.txt，及程式資料夾與文庫資料夾中的 variant-edits.txt）
--extended：以擴充查詢語法解讀查詢（NEAR/n、BEFORE/n、|、-、!）
</translation>
    </message>
    </context>
<context>
    <name>TermIndexRegistry</name>
    <message>
        <source>The database '%1' changed while it was indexed.</source>
        <translation>資料庫「%1」在建立索引時被改動了。</translation>
    </message>
    <message>
        <source>Could not index the database '%1': %2</source>
        <translation>無法為資料庫「%1」建立索引：%2</translation>
    </message>
    <message>
        <source>The database '%1' has changes not yet written into it (a -wal or -journal file beside it). Close the program that writes it, then index again.</source>
        <translation>資料庫「%1」還有尚未寫入的變更（旁邊有 -wal 或 -journal 檔）。請關閉寫入它的程式，再建立索引一次。</translation>
    </message>
    <message>
        <source>Could not find file '%1'.</source>
        <translation>找不到檔案「%1」。</translation>
    </message>
    <message>
        <source>The database '%1' is not an SQLite file.</source>
        <translation>資料庫「%1」不是 SQLite 檔案。</translation>
    </message>
    <message>
        <source>The index of '%1' could not be read back.</source>
        <translation>「%1」的索引無法讀回。</translation>
    </message>
    <message>
        <source>No folder can hold the index.</source>
        <translation>沒有可存放索引的資料夾。</translation>
    </message>
<message>
        <source>Could not create the folder '%1' for the index.</source>
        <translation>無法建立索引的資料夾「%1」。</translation>
    </message>
    <message>
        <source>Could not write the index into the folder '%1'.</source>
        <translation>無法將索引寫入資料夾「%1」。</translation>
    </message>
    </context>
<context>
    <name>VariantSwitch</name>
    <message>
        <source>異體字、簡體字通檢：開（按 F8 關閉）</source>
        <translation>異體字、簡體字通檢：開（按 F8 關閉）</translation>
    </message>
</context>
<context>
    <name>VariantTable</name>
    <message>
        <source>The variant table is not UTF-8: %1</source>
        <translation>異體字表不是 UTF-8 文字：%1</translation>
    </message>
    <message>
        <source>Cannot read the variant table %1: %2</source>
        <translation>無法讀取異體字表 %1：%2</translation>
    </message>
<message>
        <source>Cannot open the variant table: %1</source>
        <translation>無法開啟異體字表：%1</translation>
    </message>
    <message>
        <source>Cannot read the variant table: %1</source>
        <translation>無法讀取異體字表：%1</translation>
    </message>
    </context>
<context>
    <name>frmBrowser</name>
    <message>
        <source>%1：無法切換到這個資料夾。</source>
        <translation>%1：無法切換到這個資料夾。</translation>
    </message>
</context>
<context>
    <name>BookFolder</name>
    <message>
        <source>Cannot write into the folder '%1': %2</source>
        <translation>無法寫入資料夾「%1」：%2</translation>
    </message>
    <message>
        <source>it is a link or not a folder</source>
        <translation>它是連結或不是資料夾</translation>
    </message>
</context>
<context>
    <name>BookImport</name>
    <message>
        <source>the same content is imported from another file in this import</source>
        <translation>本次匯入已從另一檔案匯入相同內容</translation>
    </message>
    <message>
        <source>already in the collection as %1</source>
        <translation>文庫中已有此書（%1）</translation>
    </message>
    <message>
        <source>there is no such file or folder</source>
        <translation>沒有這個檔案或資料夾</translation>
    </message>
</context>
<context>
    <name>CollectionSwitch</name>
    <message>
        <source>Open a collection (its folder or its jst.mdb)</source>
        <translation>開啟文庫（其資料夾或其中的 jst.mdb）</translation>
    </message>
    <message>
        <source>Collection database (jst.mdb *.mdb)</source>
        <translation>文庫資料庫 (jst.mdb *.mdb)</translation>
    </message>
    <message>
        <source>There is no collection at '%1': the folder holds no jst.mdb.</source>
        <translation>「%1」不是文庫：資料夾中沒有 jst.mdb。</translation>
    </message>
</context>
<context>
    <name>CollectionWriter</name>
    <message>
        <source>Could not write the database '%1': %2 (%3)</source>
        <translation>無法寫入資料庫「%1」：%2（%3）</translation>
    </message>
    <message>
        <source>Cannot import into '%1': %2</source>
        <translation>無法匯入至「%1」：%2</translation>
    </message>
    <message>
        <source>Cannot make the folder '%1'.</source>
        <translation>無法建立資料夾「%1」。</translation>
    </message>
    <message>
        <source>'%1' is a link; the import writes no file through a link</source>
        <translation>「%1」是連結；匯入不經由連結寫入任何檔案</translation>
    </message>
    <message>
        <source>it is a Jet database, which the import cannot add to; import into a new folder</source>
        <translation>它是 Jet 資料庫，匯入無法加入其中；請匯入至新的資料夾</translation>
    </message>
    <message>
        <source>it is not a database of the program's own format</source>
        <translation>它不是本程式格式的資料庫</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>它不是檔案</translation>
    </message>
    <message>
        <source>it cannot be opened</source>
        <translation>無法開啟</translation>
    </message>
    <message>
        <source>its tables cannot be made</source>
        <translation>無法建立其資料表</translation>
    </message>
    <message>
        <source>its table maindata lacks one of the columns subject, htm, content, date</source>
        <translation>其資料表 maindata 缺少 subject、htm、content、date 欄位之一</translation>
    </message>
    <message>
        <source>it is in use by another program</source>
        <translation>另一程式正在使用</translation>
    </message>
    <message>
        <source>the old records cannot be removed</source>
        <translation>無法移除舊的篇目</translation>
    </message>
    <message>
        <source>a record cannot be added</source>
        <translation>無法加入篇目</translation>
    </message>
    <message>
        <source>the book's hash cannot be kept</source>
        <translation>無法記錄此書的內容雜湊</translation>
    </message>
    <message>
        <source>the change cannot be committed</source>
        <translation>無法完成寫入</translation>
    </message>
</context>
<context>
    <name>EpubReader</name>
    <message>
        <source>the book has no member '%1'</source>
        <translation>書中沒有「%1」</translation>
    </message>
    <message>
        <source>the member '%1' unpacks to more than the import reads</source>
        <translation>「%1」解壓後超過匯入所能讀取的大小</translation>
    </message>
    <message>
        <source>the member '%1' cannot be read: %2</source>
        <translation>無法讀取「%1」：%2</translation>
    </message>
    <message>
        <source>the member '%1' is damaged: %2</source>
        <translation>「%1」已損壞：%2</translation>
    </message>
    <message>
        <source>the member '%1' is damaged: its size is not the one recorded</source>
        <translation>「%1」已損壞：大小與記錄不符</translation>
    </message>
    <message>
        <source>the zip library (libzip) cannot be loaded: %1</source>
        <translation>無法載入 zip 函式庫（libzip）：%1</translation>
    </message>
    <message>
        <source>it is not a readable zip archive (a damaged EPUB)</source>
        <translation>它不是可讀取的 zip 壓縮檔（EPUB 已損壞）</translation>
    </message>
    <message>
        <source>its container names no package document</source>
        <translation>其 container.xml 未指明套件文件</translation>
    </message>
    <message>
        <source>its package lists no documents to read</source>
        <translation>其套件文件未列出可讀的內文</translation>
    </message>
</context>
<context>
    <name>FrmImport</name>
    <message>
        <source>Import books</source>
        <translation>匯入書籍</translation>
    </message>
    <message>
        <source>File</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>編碼</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>篇數</translation>
    </message>
    <message>
        <source>Add files…</source>
        <translation>加入檔案…</translation>
    </message>
    <message>
        <source>Add a folder…</source>
        <translation>加入資料夾…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>auto: heading lines such as 卷一, 第一章, 序; none: one record per file; or a regular expression that heading lines match</source>
        <translation>auto：依「卷一」、「第一章」、「序」等標題行分篇；none：一檔一篇；或輸入標題行所符合之正規表示式</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>瀏覽…</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>匯入</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Heading rule:</source>
        <translation>分篇規則：</translation>
    </message>
    <message>
        <source>Collection folder:</source>
        <translation>文庫資料夾：</translation>
    </message>
    <message>
        <source>Plain-text, HTML and EPUB files to import:</source>
        <translation>要匯入的純文字、HTML 與 EPUB 檔：</translation>
    </message>
    <message>
        <source>Sections of the selected file (each becomes a record):</source>
        <translation>所選檔案將分成之各篇（每篇成為一筆）：</translation>
    </message>
    <message>
        <source>detect</source>
        <translation>自動偵測</translation>
    </message>
    <message>
        <source>detected: %1</source>
        <translation>偵測：%1</translation>
    </message>
    <message>
        <source>will be skipped: %1</source>
        <translation>將略過：%1</translation>
    </message>
    <message>
        <source>The heading rule is not a valid regular expression.</source>
        <translation>分篇規則不是有效的正規表示式。</translation>
    </message>
    <message>
        <source>This file will be skipped: %1</source>
        <translation>此檔將略過：%1</translation>
    </message>
    <message>
        <source>%1  (%2 characters)</source>
        <translation>%1（%2 字）</translation>
    </message>
    <message>
        <source>Read as %1.</source>
        <translation>以 %1 讀取。</translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s) could not be decoded.</source>
        <translation>
            <numerusform>有 %n 個位元組無法解碼。</numerusform>
        </translation>
    </message>
    <message>
        <source>Books to import</source>
        <translation>要匯入的書</translation>
    </message>
    <message>
        <source>Books (*.txt *.text *.htm *.html *.xhtml *.epub);;All files (*)</source>
        <translation>書籍 (*.txt *.text *.htm *.html *.xhtml *.epub);;所有檔案 (*)</translation>
    </message>
    <message>
        <source>A folder of books to import</source>
        <translation>要匯入的書所在資料夾</translation>
    </message>
    <message>
        <source>The collection folder</source>
        <translation>文庫資料夾</translation>
    </message>
    <message>
        <source>Reading the files…</source>
        <translation>讀取檔案中…</translation>
    </message>
    <message>
        <source>Stopping after the book being written…</source>
        <translation>寫完目前這本書即停止…</translation>
    </message>
    <message>
        <source>Reading the files: %1 of %2</source>
        <translation>讀取檔案：第 %1 個，共 %2 個</translation>
    </message>
    <message>
        <source>Writing the records: %1 of %2</source>
        <translation>寫入篇目：第 %1 篇，共 %2 篇</translation>
    </message>
    <message>
        <source>Making the term index…</source>
        <translation>建立索引中…</translation>
    </message>
    <message>
        <source>%1 imported, %2 replaced, %3 unchanged, %4 skipped; %5 records written.</source>
        <translation>匯入 %1 個，更新 %2 個，未變 %3 個，略過 %4 個；寫入 %5 篇。</translation>
    </message>
    <message>
        <source>The import was cancelled; the books written so far are whole.</source>
        <translation>匯入已取消；已寫入的書皆完整。</translation>
    </message>
    <message>
        <source>Skipped %1: %2</source>
        <translation>略過 %1：%2</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Big5 (code page 950)</source>
        <translation>Big5（字碼頁 950）</translation>
    </message>
</context>
<context>
    <name>ImportActions</name>
    <message>
        <source>Another collection (its folder or jst.mdb)…</source>
        <translation>其他文庫（其資料夾或 jst.mdb）…</translation>
    </message>
    <message>
        <source>Import books…</source>
        <translation>匯入書籍…</translation>
    </message>
    <message>
        <source>Open collection…</source>
        <translation>開啟資料庫…</translation>
    </message>
</context>
<context>
    <name>SourceReader</name>
    <message>
        <source>the file is empty</source>
        <translation>檔案是空的</translation>
    </message>
    <message>
        <source>the file is binary, not text</source>
        <translation>檔案是二進位檔，不是文字</translation>
    </message>
    <message>
        <source>the file holds no text</source>
        <translation>檔案中沒有文字</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>它是資料夾</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>無法開啟檔案</translation>
    </message>
    <message>
        <source>it is not a regular file (a FIFO, a device or a socket)</source>
        <translation>它不是一般檔案（FIFO、裝置或通訊端）</translation>
    </message>
    <message>
        <source>the file is larger than 256 MB</source>
        <translation>檔案大於 256 MB</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>無法讀取檔案</translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s) cannot be read as %1; name the file's encoding</source>
        <translation>
            <numerusform>有 %n 個位元組無法以 %1 讀取；請指定檔案的編碼</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ExtendedQuery</name>
    <message>
        <source>Term %1 has a [ that no ] closes.</source>
        <translation>第 %1 個字詞的「[」沒有對應的「]」</translation>
    </message>
    <message>
        <source>Term %1 has an empty alternative: write a term on each side of |, as in 桂枝|肉桂.</source>
        <translation>第 %1 個字詞有空的選項：「|」兩邊都要有字詞，例如 桂枝|肉桂</translation>
    </message>
    <message>
        <source>Term %1 has a - with nothing after it: write the compound to leave out right after it, as in 甘草-炙甘草.</source>
        <translation>第 %1 個字詞的「-」後沒有字詞：「-」後緊接要除去的複合詞，例如 甘草-炙甘草</translation>
    </message>
    <message>
        <source>Term %1 has a - with nothing before it: write the term first and then the compound to leave out, as in 甘草-炙甘草.</source>
        <translation>第 %1 個字詞的「-」前沒有字詞：先寫字詞，再寫要除去的複合詞，例如 甘草-炙甘草</translation>
    </message>
    <message>
        <source>Term %1 is only %: it stands for no character to look for.</source>
        <translation>第 %1 個字詞只有「%」：沒有可找的字</translation>
    </message>
    <message>
        <source>Term %1 cannot be read: %2</source>
        <translation>第 %1 個字詞無法解讀：%2</translation>
    </message>
    <message>
        <source>An extended query does not begin with + or -: every term must occur. To find one term or another, join them with |, as in 桂枝|肉桂.</source>
        <translation>擴充查詢不以「+」或「-」開頭：每個字詞都必須出現。要找其中之一，請以「|」連接，例如 桂枝|肉桂</translation>
    </message>
    <message>
        <source>A term is missing before %1.</source>
        <translation>%1 前缺少字詞</translation>
    </message>
    <message>
        <source>%1 after term %2 needs a number of characters from 0 to 999, as in NEAR/5.</source>
        <translation>第 %2 個字詞後的 %1 須帶 0 至 999 的字數，例如 NEAR/5</translation>
    </message>
    <message>
        <source>A term is missing after term %1.</source>
        <translation>第 %1 個字詞後缺少字詞</translation>
    </message>
    <message>
        <source>Term %1 begins with ! and cannot stand beside NEAR/ or BEFORE/.</source>
        <translation>第 %1 個字詞以「!」開頭，不能與 NEAR/ 或 BEFORE/ 連用</translation>
    </message>
    <message>
        <source>Term %1 is a lone !: write the term to leave out right after it, as in !麻黃.</source>
        <translation>第 %1 個字詞只有「!」：「!」後緊接不可出現的字詞，例如 !麻黃</translation>
    </message>
</context>
<context>
    <name>ExtendedSwitch</name>
    <message>
        <source>Extended queries: on (F6 turns them off). Example: 桂枝 NEAR/5 芍藥 !麻黃</source>
        <translation>擴充查詢：開（按 F6 關閉）。例：桂枝 NEAR/5 芍藥 !麻黃</translation>
    </message>
</context>
<context>
    <name>PageContextMenu</name>
    <message>
        <source>Copy</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>Copy with source</source>
        <translation>複製（附出處）</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation>原始大小</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>列印…</translation>
    </message>
</context>
<context>
    <name>PagePrinter</name>
    <message>
        <source>Could not print the page: %1</source>
        <translation>無法列印頁面：%1</translation>
    </message>
    <message>
        <source>the printer did not take the page.</source>
        <translation>印表機沒有接受此頁。</translation>
    </message>
    <message>
        <source>Print the page</source>
        <translation>列印頁面</translation>
    </message>
    <message>
        <source>the page could not be made into a PDF.</source>
        <translation>無法將頁面轉為 PDF。</translation>
    </message>
    <message>
        <source>Could not write the file '%1': %2</source>
        <translation>無法寫入檔案「%1」：%2</translation>
    </message>
</context>
<context>
    <name>ParallelsExport</name>
    <message>
        <source>Title</source>
        <translation>篇名</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>頁面檔</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>字數</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>相同率</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>分數</translation>
    </message>
    <message>
        <source>Exact</source>
        <translation>完全相同</translation>
    </message>
    <message>
        <source>Found text</source>
        <translation>該處文字</translation>
    </message>
    <message>
        <source>Passage aligned</source>
        <translation>對照：所選文句</translation>
    </message>
    <message>
        <source>Found text aligned</source>
        <translation>對照：該處文字</translation>
    </message>
</context>
<context>
    <name>ParallelsModel</name>
    <message>
        <source>%1 (exact copy)</source>
        <translation>%1（完全相同）</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>篇名</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>字數</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>相同率</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>分數</translation>
    </message>
    <message>
        <source>Passage / found text</source>
        <translation>所選文句／該處文字</translation>
    </message>
</context>
<context>
    <name>FrmParallels</name>
    <message>
        <source>-Similar passages</source>
        <translation>-相似段落</translation>
    </message>
    <message>
        <source>A passage of 4 to 300 characters, selected in the page or typed</source>
        <translation>在頁面選取或在此輸入 4 至 300 字之文句</translation>
    </message>
    <message>
        <source>Variants alike</source>
        <translation>異體字視同</translation>
    </message>
    <message>
        <source>Identity at least </source>
        <translation>相同率至少 </translation>
    </message>
    <message>
        <source>Find</source>
        <translation>尋找</translation>
    </message>
    <message>
        <source>By score</source>
        <translation>依分數排序</translation>
    </message>
    <message>
        <source>By identity</source>
        <translation>依相同率排序</translation>
    </message>
    <message>
        <source>By title</source>
        <translation>依篇名排序</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>匯出…</translation>
    </message>
    <message>
        <source>Same characters plain; &lt;span style="color:#1f5fbf"&gt;variant forms&lt;/span&gt;; &lt;b style="color:#c00000"&gt;substituted&lt;/b&gt;; &lt;u style="color:#2e7d32"&gt;added in the found text&lt;/u&gt;; &lt;s style="color:#b35900"&gt;missing from the found text&lt;/s&gt;.</source>
        <translation>相同之字如常；&lt;span style="color:#1f5fbf"&gt;異體字&lt;/span&gt;；&lt;b style="color:#c00000"&gt;替換之字&lt;/b&gt;；&lt;u style="color:#2e7d32"&gt;該處多出之字&lt;/u&gt;；&lt;s style="color:#b35900"&gt;該處缺少之字&lt;/s&gt;。</translation>
    </message>
    <message>
        <source>A passage needs %1 to %2 characters besides punctuation and blanks; this one has %3.</source>
        <translation>文句除標點及空白外須有 %1 至 %2 字；此句有 %3 字。</translation>
    </message>
    <message>
        <source>Looking for «%1»… (Esc stops)</source>
        <translation>正在尋找「%1」之相似段落…（按 Esc 停止）</translation>
    </message>
    <message>
        <source>Looking for «%1»… %L2 found so far (Esc stops)</source>
        <translation>正在尋找「%1」之相似段落…已找到 %L2 處（按 Esc 停止）</translation>
    </message>
    <message>
        <source>%L1 places alike «%2», %L3 of them exact copies</source>
        <translation>與「%2」相似者共 %L1 處，其中完全相同者 %L3 處</translation>
    </message>
    <message>
        <source>No place of the collection is alike «%1» (identity at least %2%).</source>
        <translation>文庫中沒有與「%1」相似之處（相同率至少 %2%）。</translation>
    </message>
    <message>
        <source>Stopped: %L1 places alike «%2» found before.</source>
        <translation>已停止：停止前找到與「%2」相似者 %L1 處。</translation>
    </message>
    <message>
        <source>Export the similar passages</source>
        <translation>匯出相似段落</translation>
    </message>
</context>
<context>
    <name>ParallelActions</name>
    <message>
        <source>Find similar passages</source>
        <translation>找相似段落</translation>
    </message>
</context>
<context><name>TableExportDialog</name><message><source>以 Tab 分隔的文字 (*.tsv);;以逗號分隔的文字 (*.csv)</source><translation>以 Tab 分隔的文字 (*.tsv);;以逗號分隔的文字 (*.csv)</translation></message><message><source>Look in:</source><translation>儲存於：</translation></message><message><source>File name:</source><translation>檔案名稱：</translation></message><message><source>Save as type:</source><translation>存檔類型：</translation></message><message><source>Save</source><translation>儲存</translation></message><message><source>Cancel</source><translation>取消</translation></message></context><context><name>FrmDistribution</name><message><source>-Distribution</source><translation>-詞頻分布</translation></message><message><source>Show only these</source><translation>只看所選</translation></message><message><source>The result list holds only the records of the chosen folders</source><translation>結果清單只列出所選資料夾中的記錄</translation></message><message><source>Export…</source><translation>匯出…</translation></message><message><source>Folder</source><translation>資料夾</translation></message><message><source>Title</source><translation>篇名</translation></message><message><source>Records</source><translation>筆數</translation></message><message><source>Hits</source><translation>處數</translation></message><message><source>Characters</source><translation>字數</translation></message><message><source>Per 10,000 characters</source><translation>每萬字處數</translation></message><message><source>Share of hits</source><translation>所占比例</translation></message><message><source>Counting «%1»… (Escape stops)</source><translation>統計「%1」中……按 Esc 停止</translation></message><message><source>No record of «%1» to count.</source><translation>「%1」沒有可統計的記錄。</translation></message><message><source>(top)</source><translation>（最上層）</translation></message><message><source>%L1 records · %L2 hits · %L3 folders</source><translation>共 %L1 筆 · %L2 處 · %L3 個資料夾</translation></message><message><source>Export the distribution</source><translation>匯出詞頻分布</translation></message><message><source>List in the search's order</source><translation>依搜尋結果順序排列目錄</translation></message><message><source>List by hits, most first</source><translation>依處數多寡排列目錄</translation></message><message><source>List by hits per 10,000 characters</source><translation>依每萬字處數排列目錄</translation></message><message><source>Search within the listed records: type a query, press Enter</source><translation>在結果中搜尋：輸入關鍵字後按 Enter</translation></message></context><context><name>ListNarrowing</name><message><source>Only: %1 ✕</source><translation>只看：%1 ✕</translation></message><message><source>Click to show the whole list again</source><translation>按一下即回到完整清單</translation></message><message><source>Within the results: %1 ✕</source><translation>在結果中：%1 ✕</translation></message></context><context><name>DistributionLink</name><message><source> · by hits</source><translation> · 依處數排列</translation></message><message><source> · by hits per 10,000 characters</source><translation> · 依每萬字處數排列</translation></message><message><source>None of the listed records holds «%1».</source><translation>目錄所列篇目中沒有「%1」。</translation></message></context></TS>
