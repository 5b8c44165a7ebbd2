<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ConcordanceExport</name>
    <message>
        <source>Could not write the file '%1': %2</source>
        <translation>Could not write the file '%1': %2</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation>Keyword</translation>
    </message>
    <message>
        <source>After</source>
        <translation>After</translation>
    </message>
</context>
<context>
    <name>ConcordanceModel</name>
    <message>
        <source>篇名</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>前文</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>關鍵字</source>
        <translation>Hit</translation>
    </message>
    <message>
        <source>後文</source>
        <translation>After</translation>
    </message>
</context>
<context>
    <name>ConcordanceSource</name>
    <message>
        <source>Could not read the records of the database '%1': %2</source>
        <translation>Could not read the records of the database '%1': %2</translation>
    </message>
<message><source>the file changed while it was read</source><translation>the file changed while it was read</translation></message></context>
<context>
    <name>ConditionFile</name>
    <message>
        <source>沒有選擇檔案；請先在檔案清單中點選檔案。</source>
        <translation>No file is selected; select a file in the file list first.</translation>
    </message>
    <message>
        <source>找不到這個檔案（可能已被移除或改名）。</source>
        <translation>The file cannot be found (it may have been removed or renamed).</translation>
    </message>
    <message>
        <source>這不是檔案。</source>
        <translation>This is not a file.</translation>
    </message>
    <message>
        <source>無法讀取這個檔案（%1）。</source>
        <translation>The file cannot be read (%1).</translation>
    </message>
    <message>
        <source>這個檔案是唯讀的。</source>
        <translation>The file is read-only.</translation>
    </message>
    <message>
        <source>資料夾 %1 已不存在或不是資料夾。</source>
        <translation>The folder %1 no longer exists or is not a folder.</translation>
    </message>
    <message>
        <source>讀取失敗（%1）。</source>
        <translation>Reading failed (%1).</translation>
    </message>
    <message>
        <source>寫入失敗（%1）；檔案可能只寫入了一部分。</source>
        <translation>Writing failed (%1); the file may have been written only in part.</translation>
    </message>
    <message>
        <source>寫入失敗（%1）；檔案未變更。</source>
        <translation>Writing failed (%1); the file is unchanged.</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>檔案太大（超過 %1 MB），不是條件檔。</source>
        <translation>The file is too large (over %1 MB) to be a condition file.</translation>
    </message>
</context>
<context>
    <name>ConditionText</name>
    <message>
        <source>這部電腦沒有 Big5（字碼頁 950）的轉換表。</source>
        <translation>This computer has no conversion table for Big5 (code page 950).</translation>
    </message>
    <message>
        <source>第 %1 行的位元組 %2（檔案第 %3 位元組起）不是 Big5（字碼頁 950）文字；為免存檔時改壞內容，檔案未載入。</source>
        <translation>The bytes %2 in line %1 (from byte %3 of the file) are not Big5 (code page 950) text; the file was not loaded, so that a save cannot spoil it.</translation>
    </message>
    <message>
        <source>檔案內容不是 Big5（字碼頁 950）文字；為免存檔時改壞內容，檔案未載入。</source>
        <translation>The file is not Big5 (code page 950) text; it was not loaded, so that a save cannot spoil it.</translation>
    </message>
    <message>
        <source>第 %1 行第 %2 字 %3 無法以 Big5（字碼頁 950）存檔；檔案未變更。</source>
        <translation>Character %2 of line %1, %3, cannot be saved in Big5 (code page 950); the file is unchanged.</translation>
    </message>
    <message>
        <source>內容無法以 Big5（字碼頁 950）存檔；檔案未變更。</source>
        <translation>The text cannot be saved in Big5 (code page 950); the file is unchanged.</translation>
    </message>
</context>
<context>
    <name>ContentDatabase</name>
    <message>
        <source> Install the collection's database file jst.mdb in the program folder again.</source>
        <translation> Install the collection's database file jst.mdb in the program folder again.</translation>
    </message>
    <message>
        <source>Could not use the database '%1': %2</source>
        <translation>Could not use the database '%1': %2</translation>
    </message>
    <message>
        <source>The database '%1' is locked by another program (%2). Close that program or wait until it is done, then search again.</source>
        <translation>The database '%1' is locked by another program (%2). Close that program or wait until it is done, then search again.</translation>
    </message>
    <message>
        <source> (database '%1').</source>
        <translation> (database '%1').</translation>
    </message>
    <message>
        <source>it is not a file (a folder or a special file has its name). Remove it.</source>
        <translation>it is not a file (a folder or a special file has its name). Remove it.</translation>
    </message>
    <message>
        <source>Could not find file '%1'.</source>
        <translation>Could not find file '%1'.</translation>
    </message>
    <message>
        <source>the file is neither an SQLite nor a Jet database, or cannot be read.</source>
        <translation>the file is neither an SQLite nor a Jet database, or cannot be read.</translation>
    </message>
    <message>
        <source>The connection string names no data source.</source>
        <translation>The connection string names no data source.</translation>
    </message>
    <message>
        <source> Change the search words and search again.</source>
        <translation> Change the search words and search again.</translation>
    </message>
    <message>
        <source>The database '%1' was changed by another program while it was read. Search again once that program is done.</source>
        <translation>The database '%1' was changed by another program while it was read. Search again once that program is done.</translation>
    </message>
    <message>
        <source>The database '%1' holds an unfinished change of a program that stopped while writing it (the file '%1-journal' beside it), and this program may not write there to undo it. Nothing is lost: the change is rolled back the first time the file is opened by a program that may write it (for example, as its owner: sqlite3 '%1' 'select 1'). Then search again.</source>
        <translation>The database '%1' holds an unfinished change of a program that stopped while writing it (the file '%1-journal' beside it), and this program may not write there to undo it. Nothing is lost: the change is rolled back the first time the file is opened by a program that may write it (for example, as its owner: sqlite3 '%1' 'select 1'). Then search again.</translation>
    </message>
    <message>
        <source>Could not use the database '%1': its full path is longer than the %2 bytes the database engine can open. Move the collection to a folder with a shorter path.</source>
        <translation>Could not use the database '%1': its full path is longer than the %2 bytes the database engine can open. Move the collection to a folder with a shorter path.</translation>
    </message>
</context>
<context>
    <name>DesktopArguments</name>
    <message>
        <source>usage: tamvex [--program-folder DIR | DIR | DIR/jst.mdb]</source>
        <translation>usage: tamvex [--program-folder DIR | DIR | DIR/jst.mdb]</translation>
    </message>
    <message>
        <source>No collection folder at '%1'.</source>
        <translation>No collection folder at '%1'.</translation>
    </message>
    <message>
        <source>No collection in '%1': the database %2 is not there. Open the folder that holds the collection's jst.mdb.</source>
        <translation>No collection in '%1': the database %2 is not there. Open the folder that holds the collection's jst.mdb.</translation>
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
        <translation>Full-text search of a collection of classical Chinese medical texts.

  (no argument)         open the collection installed beside the program
  --program-folder DIR  open the collection in DIR, the folder that holds jst.mdb
  DIR or DIR/jst.mdb    the same, as a file manager passes it
  --help, -h            print this help and end
  --version             print the version and end

Scripts search, mark and export with tamvex-cli.
</translation>
        <source>'%1' is a folder, not the collection's database file jst.mdb.</source>
        <translation>'%1' is a folder, not the collection's database file jst.mdb.</translation>
    </message>
</context>
<context>
    <name>DirListBox</name>
    <message>
        <source>%1：找不到這個資料夾（磁碟可能未就緒或已卸載）。</source>
        <translation>%1: this folder cannot be found (the disk may not be ready, or it was unmounted).</translation>
    </message>
    <message>
        <source>%1：無法讀取這個資料夾。</source>
        <translation>%1: this folder cannot be read.</translation>
    </message>
</context>
<context>
    <name>Failure</name>
    <message>
        <source>錯誤 %1：%2</source>
        <translation>Error %1: %2</translation>
    </message>
    <message>
        <source>The search was abandoned.</source>
        <translation>The search was abandoned.</translation>
    </message>
</context>
<context>
    <name>FrmConcordance</name>
    <message>
        <source>-關鍵字索引</source>
        <translation>-Concordance</translation>
    </message>
    <message>
        <source>篩選：輸入文字，只列出含有它的行</source>
        <translation>Filter: type a text to list only the lines that hold it</translation>
    </message>
    <message>
        <source>依搜尋結果順序</source>
        <translation>In result order</translation>
    </message>
    <message>
        <source>依前文排序（由近而遠）</source>
        <translation>By the text before (nearest first)</translation>
    </message>
    <message>
        <source>依後文排序</source>
        <translation>By the text after</translation>
    </message>
    <message>
        <source>依篇名排序</source>
        <translation>By title</translation>
    </message>
    <message>
        <source>前後 </source>
        <translation>Context </translation>
    </message>
    <message>
        <source> 字</source>
        <translation> characters</translation>
    </message>
    <message>
        <source>匯出…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>複製</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>關鍵字索引需要搜尋的關鍵字：請先輸入關鍵字並搜尋，再按 F9。</source>
        <translation>The concordance needs search words: type them and search, then press F9.</translation>
    </message>
    <message>
        <source>關鍵字索引：搜尋結果的內文中沒有「%1」出現之處。</source>
        <translation>Concordance: “%1” does not occur in the text of the records found.</translation>
    </message>
    <message>
        <source>共 %L1 處，出自 %L2 筆記錄</source>
        <translation>%L1 occurrences in %L2 records</translation>
    </message>
    <message>
        <source>（篩選後 %L1 處）</source>
        <translation>(%L1 after filtering)</translation>
    </message>
    <message>
        <source>以 Tab 分隔的文字 (*.tsv);;以逗號分隔的文字 (*.csv)</source>
        <translation>Tab-separated text (*.tsv);;Comma-separated text (*.csv)</translation>
    </message>
    <message>
        <source>Export the concordance</source>
        <translation>Export the concordance</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Look in:</translation>
    </message>
    <message>
        <source>File name:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Save as type:</source>
        <translation>Save as type:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
<message>
        <source>匯出關鍵字索引</source>
        <translation>Export the concordance</translation>
    </message>
    <message>
        <source>Reading the occurrences of «%1»… (Esc stops)</source>
        <translation>Reading the occurrences of «%1»… (Esc stops)</translation>
    </message>
    <message>
        <source>These lines belong to the previous search «%1»; the listed search «%2» has none. Press F9 after a search with terms.</source>
        <translation>These lines belong to the previous search «%1»; the listed search «%2» has none. Press F9 after a search with terms.</translation>
    </message>
    <message>
        <source>Previous search «%1»: </source>
        <translation>Previous search «%1»: </translation>
    </message>
<message><source>%L1 occurrences; only the first %L2 are shown, from %L3 records</source><translation>%L1 occurrences; only the first %L2 are shown, from %L3 records</translation></message></context>
<context>
    <name>FrmIni</name>
    <message>
        <source>無法開啟示範頁 %1：找不到可用的瀏覽器。請安裝網頁瀏覽器（xdg-open）後再試。</source>
        <translation>Cannot open the demonstration page %1: no web browser was found. Install a web browser (xdg-open) and try again.</translation>
    </message>
</context>
<context>
    <name>FrmTamvexMain</name>
    <message>
        <source>搜尋中……按 Esc 停止</source>
        <translation>Searching... press Esc to stop</translation>
    </message>
<message>
        <source>%L1 records</source>
        <translation>%L1 records</translation>
    </message>
    <message>
        <source>%L1 records for «%2»</source>
        <translation>%L1 records for «%2»</translation>
    </message>
    <message>
        <source>%L1 records so far for «%2»: the search was stopped</source>
        <translation>%L1 records so far for «%2»: the search was stopped</translation>
    </message>
    <message>
        <source>The record «%1» is not among the listed records: search for its terms again to go to it.</source>
        <translation>The record «%1» is not among the listed records: search for its terms again to go to it.</translation>
    </message>
</context>
<context>
    <name>HighlightedPageWriter</name>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Cannot create the folder</source>
        <translation>Cannot create the folder</translation>
    </message>
    <message>
        <source>Cannot open the page</source>
        <translation>Cannot open the page</translation>
    </message>
    <message>
        <source>Cannot read the page</source>
        <translation>Cannot read the page</translation>
    </message>
    <message>
        <source>Cannot delete the old temporary page</source>
        <translation>Cannot delete the old temporary page</translation>
    </message>
    <message>
        <source>Cannot create the temporary page</source>
        <translation>Cannot create the temporary page</translation>
    </message>
    <message>
        <source>Cannot write the temporary page</source>
        <translation>Cannot write the temporary page</translation>
    </message>
    <message>
        <source>The page is not a regular file (a FIFO, a device or a socket has its name)</source>
        <translation>The page is not a regular file (a FIFO, a device or a socket has its name)</translation>
    </message>
    <message>
        <source>The page is larger than %1 MB</source>
        <translation>The page is larger than %1 MB</translation>
    </message>
    <message>
        <source>The page file of this record is missing</source>
        <translation>The page file of this record is missing</translation>
    </message>
</context>
<context>
    <name>IndexBuild</name>
    <message>
        <source>out of memory</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>a record went missing while it was read</source>
        <translation>a record went missing while it was read</translation>
    </message>
    <message>
        <source>cannot open the file</source>
        <translation>cannot open the file</translation>
    </message>
    <message>
        <source>(open connection)</source>
        <translation>(open connection)</translation>
    </message>
    <message>
        <source>Could not index the database '%1': %2</source>
        <translation>Could not index the database '%1': %2</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <source>maindata has a column named _rowid_ that hides the row id</source>
        <translation>maindata has a column named _rowid_ that hides the row id</translation>
    </message>
    <message>
        <source>no such table: maindata</source>
        <translation>no such table: maindata</translation>
    </message>
    <message>
        <source>maindata has no row ids</source>
        <translation>maindata has no row ids</translation>
    </message>
    <message>
        <source>maindata holds more than 4294967295 records</source>
        <translation>maindata holds more than 4294967295 records</translation>
    </message>
    <message>
        <source>cannot read the scratch file</source>
        <translation>cannot read the scratch file</translation>
    </message>
    <message>
        <source>the postings could not be kept</source>
        <translation>the postings could not be kept</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>cannot create a scratch file in '%1': %2</source>
        <translation>cannot create a scratch file in '%1': %2</translation>
    </message>
    <message>
        <source>cannot write the scratch file in '%1': %2</source>
        <translation>cannot write the scratch file in '%1': %2</translation>
    </message>
<message>
        <source>cannot write the scratch file: %1</source>
        <translation>cannot write the scratch file: %1</translation>
    </message>
</context>
<context>
    <name>IndexFile</name>
    <message>
        <source>Index file '%1': %2</source>
        <translation>Index file '%1': %2</translation>
    </message>
    <message>
        <source>too short</source>
        <translation>too short</translation>
    </message>
    <message>
        <source>of another format</source>
        <translation>of another format</translation>
    </message>
    <message>
        <source>damaged header</source>
        <translation>damaged header</translation>
    </message>
    <message>
        <source>made for another database file</source>
        <translation>made for another database file</translation>
    </message>
    <message>
        <source>damaged (sizes)</source>
        <translation>damaged (sizes)</translation>
    </message>
    <message>
        <source>damaged checksums</source>
        <translation>damaged checksums</translation>
    </message>
    <message>
        <source>no memory to read it</source>
        <translation>no memory to read it</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>missing</translation>
    </message>
    <message>
        <source>cannot be created (%1)</source>
        <translation>cannot be created (%1)</translation>
    </message>
    <message>
        <source>cannot be written (%1)</source>
        <translation>cannot be written (%1)</translation>
    </message>
<message>
        <source>cannot be written</source>
        <translation>cannot be written</translation>
    </message>
    </context>
<context>
    <name>JetDatabase</name>
    <message>
        <source> Install an undamaged copy of the collection's database file jst.mdb in the program folder.</source>
        <translation> Install an undamaged copy of the collection's database file jst.mdb in the program folder.</translation>
    </message>
    <message>
        <source> Install the program again.</source>
        <translation> Install the program again.</translation>
    </message>
    <message>
        <source>Could not read the Jet database '%1': %2</source>
        <translation>Could not read the Jet database '%1': %2</translation>
    </message>
    <message>
        <source>the file does not exist.</source>
        <translation>the file does not exist.</translation>
    </message>
    <message>
        <source>the file is not a Jet database or cannot be read.</source>
        <translation>the file is not a Jet database or cannot be read.</translation>
    </message>
    <message>
        <source>.</source>
        <comment>the mark that ends a reason</comment>
        <translation>.</translation>
    </message>
</context>
<context>
    <name>JetReader</name>
    <message>
        <source>the file cannot be opened as a Jet database</source>
        <translation>the file cannot be opened as a Jet database</translation>
    </message>
    <message>
        <source>the file's code page %1 is not known to this system</source>
        <translation>the file's code page %1 is not known to this system</translation>
    </message>
    <message>
        <source>the file's table catalogue cannot be read; the file is damaged or not a Jet database</source>
        <translation>the file's table catalogue cannot be read; the file is damaged or not a Jet database</translation>
    </message>
    <message>
        <source>the file holds no table maindata</source>
        <translation>the file holds no table maindata</translation>
    </message>
    <message>
        <source>the definition of table maindata cannot be read; the file is damaged</source>
        <translation>the definition of table maindata cannot be read; the file is damaged</translation>
    </message>
    <message>
        <source>table maindata has no column %1</source>
        <translation>table maindata has no column %1</translation>
    </message>
    <message>
        <source>row %1 of table maindata cannot be located again</source>
        <translation>row %1 of table maindata cannot be located again</translation>
    </message>
    <message>
        <source>row %1 of table maindata cannot be read</source>
        <translation>row %1 of table maindata cannot be read</translation>
    </message>
    <message>
        <source>row %1 of table maindata, column %2 has a damaged memo header</source>
        <translation>row %1 of table maindata, column %2 has a damaged memo header</translation>
    </message>
    <message>
        <source>row %1 of table maindata, column %2: its memo value is damaged (%3 bytes read, %4 declared); the file is damaged</source>
        <translation>row %1 of table maindata, column %2: its memo value is damaged (%3 bytes read, %4 declared); the file is damaged</translation>
    </message>
</context>
<context>
    <name>JetReaderProcess</name>
    <message>
        <source>%1 (reader: %2)</source>
        <translation>%1 (reader: %2)</translation>
    </message>
    <message>
        <source>the Jet reader program '%1' is missing or cannot be run</source>
        <translation>the Jet reader program '%1' is missing or cannot be run</translation>
    </message>
    <message>
        <source>the Jet reader program '%1' could not be started: %2</source>
        <translation>the Jet reader program '%1' could not be started: %2</translation>
    </message>
    <message>
        <source>reading took longer than %1 seconds and was stopped; the file may be damaged</source>
        <translation>reading took longer than %1 seconds and was stopped; the file may be damaged</translation>
    </message>
    <message>
        <source>the Jet reader stopped abnormally; the file may be damaged</source>
        <translation>the Jet reader stopped abnormally; the file may be damaged</translation>
    </message>
    <message>
        <source>the Jet reader's output ended early (exit code %1)</source>
        <translation>the Jet reader's output ended early (exit code %1)</translation>
    </message>
    <message>
        <source>the Jet reader sent %1 rows but counted %2</source>
        <translation>the Jet reader sent %1 rows but counted %2</translation>
    </message>
    <message>
        <source>%1 rows of table maindata could be read, but the table holds %2; the file is damaged</source>
        <translation>%1 rows of table maindata could be read, but the table holds %2; the file is damaged</translation>
    </message>
</context>
<context>
    <name>JetSqliteLoader</name>
    <message>
        <source>the in-memory copy could not be built: %1</source>
        <translation>the in-memory copy could not be built: %1</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>out of memory</translation>
    </message>
</context>
<context>
    <name>JetStatement</name>
    <message>
        <source>Syntax error in query: %1.</source>
        <translation>Syntax error in query: %1.</translation>
    </message>
    <message>
        <source>a string without its closing apostrophe</source>
        <translation>a string without its closing apostrophe</translation>
    </message>
    <message>
        <source>a "[" name without its "]"</source>
        <translation>a "[" name without its "]"</translation>
    </message>
    <message>
        <source>Invalid procedure call or argument: chr(%1).</source>
        <translation>Invalid procedure call or argument: chr(%1).</translation>
    </message>
</context>
<context>
    <name>JetWireParser</name>
    <message>
        <source>the reader's output does not start with the expected mark</source>
        <translation>the reader's output does not start with the expected mark</translation>
    </message>
    <message>
        <source>the reader wrote data after its last record</source>
        <translation>the reader wrote data after its last record</translation>
    </message>
    <message>
        <source>the reader's output holds an unknown record</source>
        <translation>the reader's output holds an unknown record</translation>
    </message>
    <message>
        <source>the reader's output holds a value of unknown kind</source>
        <translation>the reader's output holds a value of unknown kind</translation>
    </message>
</context>
<context>
    <name>LikePattern</name>
    <message>
        <source>Invalid pattern string: %1 in the like pattern '%2'.</source>
        <translation>Invalid pattern string: %1 in the like pattern '%2'.</translation>
    </message>
    <message>
        <source>a "[" without its "]"</source>
        <translation>a "[" without its "]"</translation>
    </message>
    <message>
        <source>a range that runs backwards</source>
        <translation>a range that runs backwards</translation>
    </message>
</context>
<context>
    <name>OwnFolder</name>
    <message>
        <source>No folder was given for the program's own files.</source>
        <translation>No folder was given for the program's own files.</translation>
    </message>
    <message>
        <source>Could not create the folder '%1': %2</source>
        <translation>Could not create the folder '%1': %2</translation>
    </message>
    <message>
        <source>The folder '%1' is a symbolic link; the program writes its files only into a real folder.</source>
        <translation>The folder '%1' is a symbolic link; the program writes its files only into a real folder.</translation>
    </message>
    <message>
        <source>Could not open the folder '%1': %2</source>
        <translation>Could not open the folder '%1': %2</translation>
    </message>
    <message>
        <source>The folder '%1' belongs to another user; the program writes its files only into a folder of its user.</source>
        <translation>The folder '%1' belongs to another user; the program writes its files only into a folder of its user.</translation>
    </message>
    <message>
        <source>Everyone may write into the folder '%1' and remove what others made there (no sticky bit); the program does not keep its files there.</source>
        <translation>Everyone may write into the folder '%1' and remove what others made there (no sticky bit); the program does not keep its files there.</translation>
    </message>
</context>
<context>
    <name>PageHitView</name>
    <message>
        <source>Locating…</source>
        <translation>Locating…</translation>
    </message>
</context>
<context>
    <name>PageHits</name>
    <message>
        <source>共 %1 處</source>
        <translation>hits: %1</translation>
    </message>
    <message>
        <source>第 %1／%2 處</source>
        <translation>hit %1 of %2</translation>
    </message>
</context>
<context>
    <name>RecordPrinter</name>
    <message>
        <source>沒有可用的印表機，無法列印。請先在系統中安裝或設定預設印表機。</source>
        <translation>No printer is available; nothing was printed. Install or set a default printer first.</translation>
    </message>
    <message>
        <source>無法開始列印：印表機沒有回應。</source>
        <translation>Printing could not start: the printer does not respond.</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>it does not exist</source>
        <translation>it does not exist</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>it is not a regular file (a FIFO, a device or a socket has its name)</source>
        <translation>it is not a regular file (a FIFO, a device or a socket has its name)</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>it is larger than %1 MB</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>it is larger than %1 bytes</translation>
    </message>
    <message>
        <source>it cannot be read (%1)</source>
        <translation>it cannot be read (%1)</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>it is a symbolic link</translation>
    </message>
</context>
<context>
    <name>SqliteDialect</name>
    <message>
        <source>pattern group missing</source>
        <translation>pattern group missing</translation>
    </message>
    <message>
        <source>Invalid procedure call or argument</source>
        <translation>Invalid procedure call or argument</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The statement was rejected</source>
        <translation>The statement was rejected</translation>
    </message>
    <message>
        <source>The statement is empty.</source>
        <translation>The statement is empty.</translation>
    </message>
    <message>
        <source>Characters found after end of SQL statement.</source>
        <translation>Characters found after end of SQL statement.</translation>
    </message>
    <message>
        <source>Only a select of two columns can run.</source>
        <translation>Only a select of two columns can run.</translation>
    </message>
    <message>
        <source>The statement failed</source>
        <translation>The statement failed</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>the disk is full</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>the disk quota is used up</source>
        <translation>the disk quota is used up</translation>
    </message>
    <message>
        <source>the data was written only in part</source>
        <translation>the data was written only in part</translation>
    </message>
</context>
<context>
    <name>TamvexCli</name>
    <message>
        <source>tamvex-cli kwic: %1
usage: tamvex-cli kwic [--variants] [--raw] [--program-folder DIR] [--width N] QUERY
</source>
        <translation>tamvex-cli kwic: %1
usage: tamvex-cli kwic [--variants] [--raw] [--program-folder DIR] [--width N] QUERY
</translation>
    </message>
    <message>
        <source>--width takes a number of characters from 0 to 10000, not '%1'.</source>
        <translation>--width takes a number of characters from 0 to 10000, not '%1'.</translation>
    </message>
    <message>
        <source>unknown option '%1'.</source>
        <translation>unknown option '%1'.</translation>
    </message>
    <message>
        <source>give one QUERY (quote it when it holds blanks).</source>
        <translation>give one QUERY (quote it when it holds blanks).</translation>
    </message>
    <message>
        <source>tamvex-cli kwic: the query has no term to look for.
</source>
        <translation>tamvex-cli kwic: the query has no term to look for.
</translation>
    </message>
    <message>
        <source>tamvex-cli kwic: no occurrence of the terms.
</source>
        <translation>tamvex-cli kwic: no occurrence of the terms.
</translation>
    </message>
    <message>
        <source>[%1%2] %3/%4 records  %5 MB/s  %6 s left </source>
        <translation>[%1%2] %3/%4 records  %5 MB/s  %6 s left </translation>
    </message>
    <message>
        <source>Note: this collection is large (%1 MB) and has no index, so every search reads all of it. Run once
  tamvex-cli index --program-folder '%2'
and later searches answer much faster.
</source>
        <translation>Note: this collection is large (%1 MB) and has no index, so every search reads all of it. Run once
  tamvex-cli index --program-folder '%2'
and later searches answer much faster.
</translation>
    </message>
<message>
        <source>tamvex-cli kwic: %1
usage: tamvex-cli kwic [--variants] [--program-folder DIR] [--width N] QUERY
</source>
        <translation>tamvex-cli kwic: %1
usage: tamvex-cli kwic [--variants] [--program-folder DIR] [--width N] QUERY
</translation>
    </message>
    <message numerus="yes">
        <source>imported  %1 -&gt; %2 (%n record(s), %3)</source>
        <translation>
            <numerusform>imported  %1 -&gt; %2 (%n record, %3)</numerusform>
            <numerusform>imported  %1 -&gt; %2 (%n records, %3)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>replaced  %1 -&gt; %2 (%n record(s), %3)</source>
        <translation>
            <numerusform>replaced  %1 -&gt; %2 (%n record, %3)</numerusform>
            <numerusform>replaced  %1 -&gt; %2 (%n records, %3)</numerusform>
        </translation>
    </message>
    <message>
        <source>unchanged %1: %2</source>
        <translation>unchanged %1: %2</translation>
    </message>
    <message>
        <source>skipped   %1: %2</source>
        <translation>skipped   %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>; %n byte(s) could not be decoded</source>
        <translation>
            <numerusform>; %n byte could not be decoded</numerusform>
            <numerusform>; %n bytes could not be decoded</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n character(s) outside code page 950 written as references</source>
        <translation>
            <numerusform>; %n character outside code page 950 written as references</numerusform>
            <numerusform>; %n characters outside code page 950 written as references</numerusform>
        </translation>
    </message>
    <message>
        <source>The term index could not be made (searches read the whole collection): %1</source>
        <translation>The term index could not be made (searches read the whole collection): %1</translation>
    </message>
    <message>
        <source>%1: %2 imported, %3 replaced, %4 unchanged, %5 skipped; %6 records written
</source>
        <translation>%1: %2 imported, %3 replaced, %4 unchanged, %5 skipped; %6 records written
</translation>
    </message>
    <message>
        <source>--into needs a folder</source>
        <translation>--into needs a folder</translation>
    </message>
    <message>
        <source>unknown encoding %1 (for example UTF-8, GB18030, Big5, Big5-HKSCS, UTF-16LE)</source>
        <translation>unknown encoding %1 (for example UTF-8, GB18030, Big5, Big5-HKSCS, UTF-16LE)</translation>
    </message>
    <message>
        <source>--split takes auto, none or a regular expression; %1 is none</source>
        <translation>--split takes auto, none or a regular expression; %1 is none</translation>
    </message>
    <message>
        <source>%1 %2/%3 files  %4 MB/s  %5 s left </source>
        <translation>%1 %2/%3 files  %4 MB/s  %5 s left </translation>
    </message>
    <message>
        <source>%1 %2/%3 records written </source>
        <translation>%1 %2/%3 records written </translation>
    </message>
    <message>
        <source>%1 making the term index </source>
        <translation>%1 making the term index </translation>
    </message>
    <message><source>%1 needs a value.</source><translation>%1 needs a value.</translation></message><message><source>wrong number of arguments.</source><translation>wrong number of arguments.</translation></message><message><source>tamvex-cli: the output could not be written whole: %1</source><translation>tamvex-cli: the output could not be written whole: %1</translation></message>    <message>
        <source>--min-identity takes a percentage from 0 to 100, not '%1'.</source>
        <translation>--min-identity takes a percentage from 0 to 100, not '%1'.</translation>
    </message>
    <message>
        <source>--min-length takes a number of characters from 1 to %1, not '%2'.</source>
        <translation>--min-length takes a number of characters from 1 to %1, not '%2'.</translation>
    </message>
    <message>
        <source>tamvex-cli parallels: the passage needs at least two characters other than punctuation, symbols and blanks.</source>
        <translation>tamvex-cli parallels: the passage needs at least two characters other than punctuation, symbols and blanks.</translation>
    </message>
    <message>
        <source>tamvex-cli parallels: the passage has %1 characters; at most %2 are compared.</source>
        <translation>tamvex-cli parallels: the passage has %1 characters; at most %2 are compared.</translation>
    </message>
    <message>
        <source>tamvex-cli parallels: this collection has no index, so every record was read (slower); tamvex-cli index makes one.</source>
        <translation>tamvex-cli parallels: this collection has no index, so every record was read (slower); tamvex-cli index makes one.</translation>
    </message>
    <message>
        <source>tamvex-cli parallels: no parallel passage found.</source>
        <translation>tamvex-cli parallels: no parallel passage found.</translation>
    </message>
<message><source>--depth takes a number of folder levels from 0 to 1000, not '%1'.</source><translation>--depth takes a number of folder levels from 0 to 1000, not '%1'.</translation></message><message>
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
        <translation>usage: tamvex-cli statement [--variants] [--extended] [--program-folder DIR] QUERY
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
</translation>
    </message>
    </context>
<context>
    <name>TermIndexRegistry</name>
    <message>
        <source>The database '%1' changed while it was indexed.</source>
        <translation>The database '%1' changed while it was indexed.</translation>
    </message>
    <message>
        <source>Could not index the database '%1': %2</source>
        <translation>Could not index the database '%1': %2</translation>
    </message>
    <message>
        <source>The database '%1' has changes not yet written into it (a -wal or -journal file beside it). Close the program that writes it, then index again.</source>
        <translation>The database '%1' has changes not yet written into it (a -wal or -journal file beside it). Close the program that writes it, then index again.</translation>
    </message>
    <message>
        <source>Could not find file '%1'.</source>
        <translation>Could not find file '%1'.</translation>
    </message>
    <message>
        <source>The database '%1' is not an SQLite file.</source>
        <translation>The database '%1' is not an SQLite file.</translation>
    </message>
    <message>
        <source>The index of '%1' could not be read back.</source>
        <translation>The index of '%1' could not be read back.</translation>
    </message>
    <message>
        <source>No folder can hold the index.</source>
        <translation>No folder can hold the index.</translation>
    </message>
<message>
        <source>Could not create the folder '%1' for the index.</source>
        <translation>Could not create the folder '%1' for the index.</translation>
    </message>
    <message>
        <source>Could not write the index into the folder '%1'.</source>
        <translation>Could not write the index into the folder '%1'.</translation>
    </message>
    </context>
<context>
    <name>VariantSwitch</name>
    <message>
        <source>異體字、簡體字通檢：開（按 F8 關閉）</source>
        <translation>Variant and simplified characters: on (F8 turns it off)</translation>
    </message>
</context>
<context>
    <name>VariantTable</name>
    <message>
        <source>The variant table is not UTF-8: %1</source>
        <translation>The variant table is not UTF-8: %1</translation>
    </message>
    <message>
        <source>Cannot read the variant table %1: %2</source>
        <translation>Cannot read the variant table %1: %2</translation>
    </message>
<message>
        <source>Cannot open the variant table: %1</source>
        <translation>Cannot open the variant table: %1</translation>
    </message>
    <message>
        <source>Cannot read the variant table: %1</source>
        <translation>Cannot read the variant table: %1</translation>
    </message>
    </context>
<context>
    <name>frmBrowser</name>
    <message>
        <source>%1：無法切換到這個資料夾。</source>
        <translation>%1: cannot change to this folder.</translation>
    </message>
</context>
<context>
    <name>BookFolder</name>
    <message>
        <source>Cannot write into the folder '%1': %2</source>
        <translation>Cannot write into the folder '%1': %2</translation>
    </message>
    <message>
        <source>it is a link or not a folder</source>
        <translation>it is a link or not a folder</translation>
    </message>
</context>
<context>
    <name>BookImport</name>
    <message>
        <source>the same content is imported from another file in this import</source>
        <translation>the same content is imported from another file in this import</translation>
    </message>
    <message>
        <source>already in the collection as %1</source>
        <translation>already in the collection as %1</translation>
    </message>
    <message>
        <source>there is no such file or folder</source>
        <translation>there is no such file or folder</translation>
    </message>
</context>
<context>
    <name>CollectionSwitch</name>
    <message>
        <source>Open a collection (its folder or its jst.mdb)</source>
        <translation>Open a collection (its folder or its jst.mdb)</translation>
    </message>
    <message>
        <source>Collection database (jst.mdb *.mdb)</source>
        <translation>Collection database (jst.mdb *.mdb)</translation>
    </message>
    <message>
        <source>There is no collection at '%1': the folder holds no jst.mdb.</source>
        <translation>There is no collection at '%1': the folder holds no jst.mdb.</translation>
    </message>
</context>
<context>
    <name>CollectionWriter</name>
    <message>
        <source>Could not write the database '%1': %2 (%3)</source>
        <translation>Could not write the database '%1': %2 (%3)</translation>
    </message>
    <message>
        <source>Cannot import into '%1': %2</source>
        <translation>Cannot import into '%1': %2</translation>
    </message>
    <message>
        <source>Cannot make the folder '%1'.</source>
        <translation>Cannot make the folder '%1'.</translation>
    </message>
    <message>
        <source>'%1' is a link; the import writes no file through a link</source>
        <translation>'%1' is a link; the import writes no file through a link</translation>
    </message>
    <message>
        <source>it is a Jet database, which the import cannot add to; import into a new folder</source>
        <translation>it is a Jet database, which the import cannot add to; import into a new folder</translation>
    </message>
    <message>
        <source>it is not a database of the program's own format</source>
        <translation>it is not a database of the program's own format</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>it is not a file</translation>
    </message>
    <message>
        <source>it cannot be opened</source>
        <translation>it cannot be opened</translation>
    </message>
    <message>
        <source>its tables cannot be made</source>
        <translation>its tables cannot be made</translation>
    </message>
    <message>
        <source>its table maindata lacks one of the columns subject, htm, content, date</source>
        <translation>its table maindata lacks one of the columns subject, htm, content, date</translation>
    </message>
    <message>
        <source>it is in use by another program</source>
        <translation>it is in use by another program</translation>
    </message>
    <message>
        <source>the old records cannot be removed</source>
        <translation>the old records cannot be removed</translation>
    </message>
    <message>
        <source>a record cannot be added</source>
        <translation>a record cannot be added</translation>
    </message>
    <message>
        <source>the book's hash cannot be kept</source>
        <translation>the book's hash cannot be kept</translation>
    </message>
    <message>
        <source>the change cannot be committed</source>
        <translation>the change cannot be committed</translation>
    </message>
</context>
<context>
    <name>EpubReader</name>
    <message>
        <source>the book has no member '%1'</source>
        <translation>the book has no member '%1'</translation>
    </message>
    <message>
        <source>the member '%1' unpacks to more than the import reads</source>
        <translation>the member '%1' unpacks to more than the import reads</translation>
    </message>
    <message>
        <source>the member '%1' cannot be read: %2</source>
        <translation>the member '%1' cannot be read: %2</translation>
    </message>
    <message>
        <source>the member '%1' is damaged: %2</source>
        <translation>the member '%1' is damaged: %2</translation>
    </message>
    <message>
        <source>the member '%1' is damaged: its size is not the one recorded</source>
        <translation>the member '%1' is damaged: its size is not the one recorded</translation>
    </message>
    <message>
        <source>the zip library (libzip) cannot be loaded: %1</source>
        <translation>the zip library (libzip) cannot be loaded: %1</translation>
    </message>
    <message>
        <source>it is not a readable zip archive (a damaged EPUB)</source>
        <translation>it is not a readable zip archive (a damaged EPUB)</translation>
    </message>
    <message>
        <source>its container names no package document</source>
        <translation>its container names no package document</translation>
    </message>
    <message>
        <source>its package lists no documents to read</source>
        <translation>its package lists no documents to read</translation>
    </message>
</context>
<context>
    <name>FrmImport</name>
    <message>
        <source>Import books</source>
        <translation>Import books</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Encoding</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Sections</translation>
    </message>
    <message>
        <source>Add files…</source>
        <translation>Add files…</translation>
    </message>
    <message>
        <source>Add a folder…</source>
        <translation>Add a folder…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>auto: heading lines such as 卷一, 第一章, 序; none: one record per file; or a regular expression that heading lines match</source>
        <translation>auto: heading lines such as 卷一, 第一章, 序; none: one record per file; or a regular expression that heading lines match</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Heading rule:</source>
        <translation>Heading rule:</translation>
    </message>
    <message>
        <source>Collection folder:</source>
        <translation>Collection folder:</translation>
    </message>
    <message>
        <source>Plain-text, HTML and EPUB files to import:</source>
        <translation>Plain-text, HTML and EPUB files to import:</translation>
    </message>
    <message>
        <source>Sections of the selected file (each becomes a record):</source>
        <translation>Sections of the selected file (each becomes a record):</translation>
    </message>
    <message>
        <source>detect</source>
        <translation>detect</translation>
    </message>
    <message>
        <source>detected: %1</source>
        <translation>detected: %1</translation>
    </message>
    <message>
        <source>will be skipped: %1</source>
        <translation>will be skipped: %1</translation>
    </message>
    <message>
        <source>The heading rule is not a valid regular expression.</source>
        <translation>The heading rule is not a valid regular expression.</translation>
    </message>
    <message>
        <source>This file will be skipped: %1</source>
        <translation>This file will be skipped: %1</translation>
    </message>
    <message>
        <source>%1  (%2 characters)</source>
        <translation>%1  (%2 characters)</translation>
    </message>
    <message>
        <source>Read as %1.</source>
        <translation>Read as %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s) could not be decoded.</source>
        <translation>
            <numerusform>%n byte could not be decoded.</numerusform>
            <numerusform>%n bytes could not be decoded.</numerusform>
        </translation>
    </message>
    <message>
        <source>Books to import</source>
        <translation>Books to import</translation>
    </message>
    <message>
        <source>Books (*.txt *.text *.htm *.html *.xhtml *.epub);;All files (*)</source>
        <translation>Books (*.txt *.text *.htm *.html *.xhtml *.epub);;All files (*)</translation>
    </message>
    <message>
        <source>A folder of books to import</source>
        <translation>A folder of books to import</translation>
    </message>
    <message>
        <source>The collection folder</source>
        <translation>The collection folder</translation>
    </message>
    <message>
        <source>Reading the files…</source>
        <translation>Reading the files…</translation>
    </message>
    <message>
        <source>Stopping after the book being written…</source>
        <translation>Stopping after the book being written…</translation>
    </message>
    <message>
        <source>Reading the files: %1 of %2</source>
        <translation>Reading the files: %1 of %2</translation>
    </message>
    <message>
        <source>Writing the records: %1 of %2</source>
        <translation>Writing the records: %1 of %2</translation>
    </message>
    <message>
        <source>Making the term index…</source>
        <translation>Making the term index…</translation>
    </message>
    <message>
        <source>%1 imported, %2 replaced, %3 unchanged, %4 skipped; %5 records written.</source>
        <translation>%1 imported, %2 replaced, %3 unchanged, %4 skipped; %5 records written.</translation>
    </message>
    <message>
        <source>The import was cancelled; the books written so far are whole.</source>
        <translation>The import was cancelled; the books written so far are whole.</translation>
    </message>
    <message>
        <source>Skipped %1: %2</source>
        <translation>Skipped %1: %2</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Big5 (code page 950)</source>
        <translation>Big5 (code page 950)</translation>
    </message>
</context>
<context>
    <name>ImportActions</name>
    <message>
        <source>Another collection (its folder or jst.mdb)…</source>
        <translation>Another collection (its folder or jst.mdb)…</translation>
    </message>
    <message>
        <source>Import books…</source>
        <translation>Import books…</translation>
    </message>
    <message>
        <source>Open collection…</source>
        <translation>Open collection…</translation>
    </message>
</context>
<context>
    <name>SourceReader</name>
    <message>
        <source>the file is empty</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>the file is binary, not text</source>
        <translation>the file is binary, not text</translation>
    </message>
    <message>
        <source>the file holds no text</source>
        <translation>the file holds no text</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>the file cannot be opened</translation>
    </message>
    <message>
        <source>it is not a regular file (a FIFO, a device or a socket)</source>
        <translation>it is not a regular file (a FIFO, a device or a socket)</translation>
    </message>
    <message>
        <source>the file is larger than 256 MB</source>
        <translation>the file is larger than 256 MB</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>the file cannot be read</translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s) cannot be read as %1; name the file's encoding</source>
        <translation>
            <numerusform>%n byte cannot be read as %1; name the file's encoding</numerusform>
            <numerusform>%n bytes cannot be read as %1; name the file's encoding</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ExtendedQuery</name>
    <message>
        <source>Term %1 has a [ that no ] closes.</source>
        <translation>Term %1 has a [ that no ] closes.</translation>
    </message>
    <message>
        <source>Term %1 has an empty alternative: write a term on each side of |, as in 桂枝|肉桂.</source>
        <translation>Term %1 has an empty alternative: write a term on each side of |, as in 桂枝|肉桂.</translation>
    </message>
    <message>
        <source>Term %1 has a - with nothing after it: write the compound to leave out right after it, as in 甘草-炙甘草.</source>
        <translation>Term %1 has a - with nothing after it: write the compound to leave out right after it, as in 甘草-炙甘草.</translation>
    </message>
    <message>
        <source>Term %1 has a - with nothing before it: write the term first and then the compound to leave out, as in 甘草-炙甘草.</source>
        <translation>Term %1 has a - with nothing before it: write the term first and then the compound to leave out, as in 甘草-炙甘草.</translation>
    </message>
    <message>
        <source>Term %1 is only %: it stands for no character to look for.</source>
        <translation>Term %1 is only %: it stands for no character to look for.</translation>
    </message>
    <message>
        <source>Term %1 cannot be read: %2</source>
        <translation>Term %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>An extended query does not begin with + or -: every term must occur. To find one term or another, join them with |, as in 桂枝|肉桂.</source>
        <translation>An extended query does not begin with + or -: every term must occur. To find one term or another, join them with |, as in 桂枝|肉桂.</translation>
    </message>
    <message>
        <source>A term is missing before %1.</source>
        <translation>A term is missing before %1.</translation>
    </message>
    <message>
        <source>%1 after term %2 needs a number of characters from 0 to 999, as in NEAR/5.</source>
        <translation>%1 after term %2 needs a number of characters from 0 to 999, as in NEAR/5.</translation>
    </message>
    <message>
        <source>A term is missing after term %1.</source>
        <translation>A term is missing after term %1.</translation>
    </message>
    <message>
        <source>Term %1 begins with ! and cannot stand beside NEAR/ or BEFORE/.</source>
        <translation>Term %1 begins with ! and cannot stand beside NEAR/ or BEFORE/.</translation>
    </message>
    <message>
        <source>Term %1 is a lone !: write the term to leave out right after it, as in !麻黃.</source>
        <translation>Term %1 is a lone !: write the term to leave out right after it, as in !麻黃.</translation>
    </message>
</context>
<context>
    <name>ExtendedSwitch</name>
    <message>
        <source>Extended queries: on (F6 turns them off). Example: 桂枝 NEAR/5 芍藥 !麻黃</source>
        <translation>Extended queries: on (F6 turns them off). Example: 桂枝 NEAR/5 芍藥 !麻黃</translation>
    </message>
</context>
<context>
    <name>PageContextMenu</name>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Copy with source</source>
        <translation>Copy with source</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Print…</translation>
    </message>
</context>
<context>
    <name>PagePrinter</name>
    <message>
        <source>Could not print the page: %1</source>
        <translation>Could not print the page: %1</translation>
    </message>
    <message>
        <source>the printer did not take the page.</source>
        <translation>the printer did not take the page.</translation>
    </message>
    <message>
        <source>Print the page</source>
        <translation>Print the page</translation>
    </message>
    <message>
        <source>the page could not be made into a PDF.</source>
        <translation>the page could not be made into a PDF.</translation>
    </message>
    <message>
        <source>Could not write the file '%1': %2</source>
        <translation>Could not write the file '%1': %2</translation>
    </message>
</context>
<context>
    <name>ParallelsExport</name>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identity</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Exact</source>
        <translation>Exact</translation>
    </message>
    <message>
        <source>Found text</source>
        <translation>Found text</translation>
    </message>
    <message>
        <source>Passage aligned</source>
        <translation>Passage aligned</translation>
    </message>
    <message>
        <source>Found text aligned</source>
        <translation>Found text aligned</translation>
    </message>
</context>
<context>
    <name>ParallelsModel</name>
    <message>
        <source>%1 (exact copy)</source>
        <translation>%1 (exact copy)</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identity</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Passage / found text</source>
        <translation>Passage / found text</translation>
    </message>
</context>
<context>
    <name>FrmParallels</name>
    <message>
        <source>-Similar passages</source>
        <translation>-Similar passages</translation>
    </message>
    <message>
        <source>A passage of 4 to 300 characters, selected in the page or typed</source>
        <translation>A passage of 4 to 300 characters, selected in the page or typed</translation>
    </message>
    <message>
        <source>Variants alike</source>
        <translation>Variants alike</translation>
    </message>
    <message>
        <source>Identity at least </source>
        <translation>Identity at least </translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>By score</source>
        <translation>By score</translation>
    </message>
    <message>
        <source>By identity</source>
        <translation>By identity</translation>
    </message>
    <message>
        <source>By title</source>
        <translation>By title</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>Same characters plain; &lt;span style="color:#1f5fbf"&gt;variant forms&lt;/span&gt;; &lt;b style="color:#c00000"&gt;substituted&lt;/b&gt;; &lt;u style="color:#2e7d32"&gt;added in the found text&lt;/u&gt;; &lt;s style="color:#b35900"&gt;missing from the found text&lt;/s&gt;.</source>
        <translation>Same characters plain; &lt;span style="color:#1f5fbf"&gt;variant forms&lt;/span&gt;; &lt;b style="color:#c00000"&gt;substituted&lt;/b&gt;; &lt;u style="color:#2e7d32"&gt;added in the found text&lt;/u&gt;; &lt;s style="color:#b35900"&gt;missing from the found text&lt;/s&gt;.</translation>
    </message>
    <message>
        <source>A passage needs %1 to %2 characters besides punctuation and blanks; this one has %3.</source>
        <translation>A passage needs %1 to %2 characters besides punctuation and blanks; this one has %3.</translation>
    </message>
    <message>
        <source>Looking for «%1»… (Esc stops)</source>
        <translation>Looking for «%1»… (Esc stops)</translation>
    </message>
    <message>
        <source>Looking for «%1»… %L2 found so far (Esc stops)</source>
        <translation>Looking for «%1»… %L2 found so far (Esc stops)</translation>
    </message>
    <message>
        <source>%L1 places alike «%2», %L3 of them exact copies</source>
        <translation>%L1 places alike «%2», %L3 of them exact copies</translation>
    </message>
    <message>
        <source>No place of the collection is alike «%1» (identity at least %2%).</source>
        <translation>No place of the collection is alike «%1» (identity at least %2%).</translation>
    </message>
    <message>
        <source>Stopped: %L1 places alike «%2» found before.</source>
        <translation>Stopped: %L1 places alike «%2» found before.</translation>
    </message>
    <message>
        <source>Export the similar passages</source>
        <translation>Export the similar passages</translation>
    </message>
</context>
<context>
    <name>ParallelActions</name>
    <message>
        <source>Find similar passages</source>
        <translation>Find similar passages</translation>
    </message>
</context>
<context><name>TableExportDialog</name><message><source>以 Tab 分隔的文字 (*.tsv);;以逗號分隔的文字 (*.csv)</source><translation>Tab-separated text (*.tsv);;Comma-separated text (*.csv)</translation></message><message><source>Look in:</source><translation>Look in:</translation></message><message><source>File name:</source><translation>File name:</translation></message><message><source>Save as type:</source><translation>Save as type:</translation></message><message><source>Save</source><translation>Save</translation></message><message><source>Cancel</source><translation>Cancel</translation></message></context><context><name>FrmDistribution</name><message><source>-Distribution</source><translation>-Distribution</translation></message><message><source>Show only these</source><translation>Show only these</translation></message><message><source>The result list holds only the records of the chosen folders</source><translation>The result list holds only the records of the chosen folders</translation></message><message><source>Export…</source><translation>Export…</translation></message><message><source>Folder</source><translation>Folder</translation></message><message><source>Title</source><translation>Title</translation></message><message><source>Records</source><translation>Records</translation></message><message><source>Hits</source><translation>Hits</translation></message><message><source>Characters</source><translation>Characters</translation></message><message><source>Per 10,000 characters</source><translation>Per 10,000 characters</translation></message><message><source>Share of hits</source><translation>Share of hits</translation></message><message><source>Counting «%1»… (Escape stops)</source><translation>Counting «%1»… (Escape stops)</translation></message><message><source>No record of «%1» to count.</source><translation>No record of «%1» to count.</translation></message><message><source>(top)</source><translation>(top)</translation></message><message><source>%L1 records · %L2 hits · %L3 folders</source><translation>%L1 records · %L2 hits · %L3 folders</translation></message><message><source>Export the distribution</source><translation>Export the distribution</translation></message><message><source>List in the search's order</source><translation>List in the search's order</translation></message><message><source>List by hits, most first</source><translation>List by hits, most first</translation></message><message><source>List by hits per 10,000 characters</source><translation>List by hits per 10,000 characters</translation></message><message><source>Search within the listed records: type a query, press Enter</source><translation>Search within the listed records: type a query, press Enter</translation></message></context><context><name>ListNarrowing</name><message><source>Only: %1 ✕</source><translation>Only: %1 ✕</translation></message><message><source>Click to show the whole list again</source><translation>Click to show the whole list again</translation></message><message><source>Within the results: %1 ✕</source><translation>Within the results: %1 ✕</translation></message></context><context><name>DistributionLink</name><message><source> · by hits</source><translation> · by hits</translation></message><message><source> · by hits per 10,000 characters</source><translation> · by hits per 10,000 characters</translation></message><message><source>None of the listed records holds «%1».</source><translation>None of the listed records holds «%1».</translation></message></context></TS>
