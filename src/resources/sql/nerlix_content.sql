-- The starter snippet library of the main snippet database (Nerlix.MDB): folders of
-- useful VB6 code. The tree is listed as parent links here and turned into the nested set
-- (lft, rgt) at the end, so that adding a snippet needs no renumbering: siblings come in the
-- order of their IDs, and a node's bounds follow from its place in the pre-order walk.
-- Texts are written with plain line breaks and get VB's CR LF at the end.

CREATE TEMP TABLE Node (ID INTEGER PRIMARY KEY, Parent INTEGER, Name TEXT, Root INTEGER);

INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (1, NULL, 'root', 1);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (2, 1, 'Error Handling', 1);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (3, 2, 'Standard error handler', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (4, 2, 'Raise an error of a class', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (5, 2, 'Error handler that re-raises with the location', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (6, 2, 'Test an operation without stopping (On Error Resume Next)', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (7, 1, 'Strings', 1);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (8, 7, 'Is a text empty or blank', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (9, 7, 'Pad a text to a fixed width', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (10, 7, 'Build a long text quickly', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (11, 7, 'Count the occurrences of a text', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (12, 7, 'mStrings', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (13, 1, 'Files and Folders', 1);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (14, 13, 'Read a whole text file', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (15, 13, 'Write a text file', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (16, 13, 'Does a file or folder exist', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (17, 13, 'Join a folder and a file name', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (18, 13, 'List the files of a folder', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (19, 1, 'Arrays and Collections', 1);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (20, 19, 'Is an array dimensioned', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (21, 19, 'Does a key exist in a Collection', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (22, 19, 'Sort an array of texts (QuickSort)', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (23, 1, 'Forms and Controls', 1);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (24, 23, 'Centre a form on the screen', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (25, 23, 'Select all text when a TextBox gets the focus', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (26, 23, 'Allow only digits in a TextBox', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (27, 23, 'Fill a ComboBox from an array', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (28, 23, 'Show the hourglass during a long task', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (29, 1, 'Classes', 1);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (30, 29, 'CStopwatch', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (31, 29, 'CItems', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (32, 1, 'Windows API', 1);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (33, 32, 'Pause without freezing the form', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (34, 32, 'Open a document or web page with its program', 0);
INSERT INTO temp.Node (ID, Parent, Name, Root) VALUES (35, 32, 'The user name and the computer name', 0);

-- Pre-order number (pre), depth and subtree size give lft = 2 * pre - depth - 1 and
-- rgt = lft + 2 * size - 1.
WITH RECURSIVE walk (ID, depth, path) AS (
  SELECT ID, 0, printf('%06d', ID) FROM temp.Node WHERE Parent IS NULL
  UNION ALL
  SELECT n.ID, w.depth + 1, w.path || '/' || printf('%06d', n.ID)
  FROM temp.Node AS n JOIN walk AS w ON n.Parent = w.ID
),
ordered AS (SELECT ID, depth, path, row_number() OVER (ORDER BY path) AS pre FROM walk),
sized AS (
  SELECT o.ID, o.depth, o.pre,
         (SELECT count(*) FROM walk AS d WHERE d.path = o.path OR d.path LIKE o.path || '/%') AS size
  FROM ordered AS o
)
INSERT INTO Tree (ID, Name, lft, rgt, Root)
SELECT s.ID, n.Name, 2 * s.pre - s.depth - 1, 2 * s.pre - s.depth - 1 + 2 * s.size - 1, n.Root
FROM sized AS s JOIN temp.Node AS n ON n.ID = s.ID
ORDER BY s.ID;

DROP TABLE temp.Node;

INSERT INTO NameMDB (Name) VALUES ('Quarn Code Snippets');


-- Standard error handler
INSERT INTO List (Id, Text, TextUserNotes) VALUES (
  3,
  'Private Sub DoWork()
    On Error GoTo ErrHandler

    '' ... the work ...

ExitProc:
    Exit Sub

ErrHandler:
    MsgBox "Error " & Err.Number & ": " & Err.Description, vbExclamation, App.Title
    Resume ExitProc
End Sub
',
  'One exit point: clean-up code goes after ExitProc so that it runs on success and on error.');

-- Raise an error of a class
INSERT INTO List (Id, Text, TextUserNotes) VALUES (
  4,
  ''' Class errors start at vbObjectError + 512; the first 512 numbers belong to the system.
Private Const ERR_BASE As Long = vbObjectError + 512
Public Enum ErrorsOfThisClass
    errInvalidArgument = ERR_BASE + 1
    errNotInitialized = ERR_BASE + 2
End Enum

Private Sub RaiseInvalidArgument(ByVal ArgumentName As String)
    Err.Raise errInvalidArgument, TypeName(Me), "Invalid value for argument " & ArgumentName
End Sub
',
  'Callers test Err.Number against the public Enum instead of magic numbers.');

-- Error handler that re-raises with the location
INSERT INTO List (Id, Text, TextUserNotes) VALUES (
  5,
  'Private Function LoadData(ByVal Path As String) As Boolean
    On Error GoTo ErrHandler

    '' ... the work ...
    LoadData = True
    Exit Function

ErrHandler:
    '' Keep the number and description, add where it happened.
    Err.Raise Err.Number, TypeName(Me) & ".LoadData" & IIf(Erl <> 0, " line " & Erl, ""), _
        Err.Description
End Function
',
  'Erl is only non-zero in procedures with line numbers.');

-- Test an operation without stopping (On Error Resume Next)
INSERT INTO List (Id, Text, TextUserNotes) VALUES (
  6,
  'Dim lngErr As Long
On Error Resume Next
Kill strFileName
lngErr = Err.Number
On Error GoTo 0
If lngErr <> 0 And lngErr <> 53 Then    '' 53: File not found is fine here
    Err.Raise lngErr
End If
',
  'Always switch back with On Error GoTo 0 right after the statement you test.');

-- Is a text empty or blank
INSERT INTO List (Id, Text) VALUES (
  8,
  'Public Function IsBlank(ByVal Value As Variant) As Boolean
    If IsNull(Value) Or IsEmpty(Value) Then
        IsBlank = True
    Else
        IsBlank = (Len(Trim$(CStr(Value))) = 0)
    End If
End Function
');

-- Pad a text to a fixed width
INSERT INTO List (Id, Text) VALUES (
  9,
  'Public Function PadLeft(ByVal Text As String, ByVal Width As Long, Optional ByVal PadChar As String = " ") As String
    If Len(Text) >= Width Then
        PadLeft = Text
    Else
        PadLeft = String$(Width - Len(Text), PadChar) & Text
    End If
End Function

Public Function PadRight(ByVal Text As String, ByVal Width As Long, Optional ByVal PadChar As String = " ") As String
    If Len(Text) >= Width Then
        PadRight = Text
    Else
        PadRight = Text & String$(Width - Len(Text), PadChar)
    End If
End Function
');

-- Build a long text quickly
INSERT INTO List (Id, Text, TextUserNotes) VALUES (
  10,
  ''' Joining with & in a loop copies the whole text every time; collect the parts and Join once.
Dim astrParts() As String
Dim lngCount As Long
ReDim astrParts(0 To 99)
For lngCount = 0 To 99
    astrParts(lngCount) = "Line " & lngCount
Next lngCount
strResult = Join(astrParts, vbCrLf)
',
  'For thousands of parts this is many times faster than strResult = strResult & ...');

-- Count the occurrences of a text
INSERT INTO List (Id, Text) VALUES (
  11,
  'Public Function CountOf(ByVal Text As String, ByVal Find As String, _
                        Optional ByVal Compare As VbCompareMethod = vbBinaryCompare) As Long
    If Len(Find) = 0 Then Exit Function
    CountOf = (Len(Text) - Len(Replace(Text, Find, "", , , Compare))) \ Len(Find)
End Function
');

-- mStrings
INSERT INTO List (Id, TitleObj, TextObj, NameObj, ClassObj, TextUserNotes) VALUES (
  12,
  'Attribute VB_Name = "mStrings"
',
  'Option Explicit

'' Text helpers used all over a project.

Public Function StartsWith(ByVal Text As String, ByVal Prefix As String) As Boolean
    StartsWith = (Left$(Text, Len(Prefix)) = Prefix)
End Function

Public Function EndsWith(ByVal Text As String, ByVal Suffix As String) As Boolean
    EndsWith = (Right$(Text, Len(Suffix)) = Suffix)
End Function

Public Function QuoteText(ByVal Text As String) As String
    '' Doubles the quotes inside, as VB and SQL literals need.
    QuoteText = """" & Replace(Text, """", """""") & """"
End Function

Public Function NzText(ByVal Value As Variant, Optional ByVal Default As String = "") As String
    If IsNull(Value) Or IsEmpty(Value) Then NzText = Default Else NzText = CStr(Value)
End Function
',
  'mStrings',
  'BAS',
  'A standard module; insert it into a project from the Insert Snippet dialog.');

-- Read a whole text file
INSERT INTO List (Id, Text, TextUserNotes) VALUES (
  14,
  'Public Function ReadTextFile(ByVal Path As String) As String
    Dim intFile As Integer
    intFile = FreeFile
    Open Path For Binary Access Read As #intFile
    ReadTextFile = Space$(LOF(intFile))
    Get #intFile, , ReadTextFile
    Close #intFile
End Function
',
  'Binary mode reads the file as it is, line breaks included.');

-- Write a text file
INSERT INTO List (Id, Text) VALUES (
  15,
  'Public Sub WriteTextFile(ByVal Path As String, ByVal Text As String)
    Dim intFile As Integer
    intFile = FreeFile
    Open Path For Output As #intFile
    Print #intFile, Text;     '' the semicolon adds no line break
    Close #intFile
End Sub
');

-- Does a file or folder exist
INSERT INTO List (Id, Text, TextUserNotes) VALUES (
  16,
  'Public Function FileExists(ByVal Path As String) As Boolean
    On Error Resume Next
    FileExists = ((GetAttr(Path) And vbDirectory) = 0)
    On Error GoTo 0
End Function

Public Function FolderExists(ByVal Path As String) As Boolean
    On Error Resume Next
    FolderExists = ((GetAttr(Path) And vbDirectory) = vbDirectory)
    On Error GoTo 0
End Function
',
  'GetAttr raises an error for a missing path, and unlike Dir$ it does not disturb a Dir$ loop in progress.');

-- Join a folder and a file name
INSERT INTO List (Id, Text, TextUserNotes) VALUES (
  17,
  'Public Function AddBackslash(ByVal Folder As String) As String
    If Right$(Folder, 1) = "\" Then AddBackslash = Folder Else AddBackslash = Folder & "\"
End Function

'' Usage: strPath = AddBackslash(App.Path) & "Data\Settings.ini"
',
  'App.Path ends with a backslash only in the root of a drive.');

-- List the files of a folder
INSERT INTO List (Id, Text) VALUES (
  18,
  'Dim strName As String
strName = Dir$(AddBackslash(strFolder) & "*.txt")
Do While Len(strName) > 0
    Debug.Print strName
    strName = Dir$
Loop
');

-- Is an array dimensioned
INSERT INTO List (Id, Text) VALUES (
  20,
  'Public Function IsDimensioned(ByRef Values As Variant) As Boolean
    Dim lngUpper As Long
    If Not IsArray(Values) Then Exit Function
    On Error Resume Next
    lngUpper = UBound(Values)
    IsDimensioned = (Err.Number = 0)
    On Error GoTo 0
End Function
');

-- Does a key exist in a Collection
INSERT INTO List (Id, Text, TextUserNotes) VALUES (
  21,
  'Public Function KeyExists(ByVal Items As Collection, ByVal Key As String) As Boolean
    Dim blnIsObject As Boolean
    On Error Resume Next
    '' IsObject takes the item as it is, so objects and plain values both work.
    blnIsObject = IsObject(Items.Item(Key))
    KeyExists = (Err.Number = 0)
    On Error GoTo 0
End Function
',
  'A missing key raises error 5; the error is the answer.');

-- Sort an array of texts (QuickSort)
INSERT INTO List (Id, Text) VALUES (
  22,
  'Public Sub QuickSort(ByRef Values() As String, ByVal First As Long, ByVal Last As Long)
    Dim lngLow As Long, lngHigh As Long
    Dim strPivot As String, strSwap As String
    lngLow = First
    lngHigh = Last
    strPivot = Values((First + Last) \ 2)
    Do While lngLow <= lngHigh
        Do While StrComp(Values(lngLow), strPivot, vbTextCompare) < 0
            lngLow = lngLow + 1
        Loop
        Do While StrComp(Values(lngHigh), strPivot, vbTextCompare) > 0
            lngHigh = lngHigh - 1
        Loop
        If lngLow <= lngHigh Then
            strSwap = Values(lngLow)
            Values(lngLow) = Values(lngHigh)
            Values(lngHigh) = strSwap
            lngLow = lngLow + 1
            lngHigh = lngHigh - 1
        End If
    Loop
    If First < lngHigh Then QuickSort Values, First, lngHigh
    If lngLow < Last Then QuickSort Values, lngLow, Last
End Sub

'' Usage: QuickSort astrNames, LBound(astrNames), UBound(astrNames)
');

-- Centre a form on the screen
INSERT INTO List (Id, Text, TextUserNotes) VALUES (
  24,
  'Private Sub Form_Load()
    Me.Move (Screen.Width - Me.Width) \ 2, (Screen.Height - Me.Height) \ 2
End Sub
',
  'For a dialog over its owner set StartUpPosition = 1 (CenterOwner) instead.');

-- Select all text when a TextBox gets the focus
INSERT INTO List (Id, Text) VALUES (
  25,
  'Private Sub txtName_GotFocus()
    txtName.SelStart = 0
    txtName.SelLength = Len(txtName.Text)
End Sub
');

-- Allow only digits in a TextBox
INSERT INTO List (Id, Text, TextUserNotes) VALUES (
  26,
  'Private Sub txtAmount_KeyPress(KeyAscii As Integer)
    Select Case KeyAscii
        Case vbKey0 To vbKey9, vbKeyBack
            '' accepted
        Case Else
            KeyAscii = 0
            Beep
    End Select
End Sub
',
  'Pasted text does not pass through KeyPress: check the value again in Validate.');

-- Fill a ComboBox from an array
INSERT INTO List (Id, Text) VALUES (
  27,
  'Public Sub FillCombo(ByVal Target As ComboBox, ByRef Items As Variant, Optional ByVal Selected As String)
    Dim lngIndex As Long
    Target.Clear
    For lngIndex = LBound(Items) To UBound(Items)
        Target.AddItem CStr(Items(lngIndex))
        If StrComp(CStr(Items(lngIndex)), Selected, vbTextCompare) = 0 Then
            Target.ListIndex = Target.NewIndex
        End If
    Next lngIndex
End Sub
');

-- Show the hourglass during a long task
INSERT INTO List (Id, Text) VALUES (
  28,
  'Screen.MousePointer = vbHourglass
On Error GoTo Restore
'' ... the long task ...
Restore:
Screen.MousePointer = vbDefault
If Err.Number <> 0 Then Err.Raise Err.Number, Err.Source, Err.Description
');

-- CStopwatch
INSERT INTO List (Id, TitleObj, TextObj, NameObj, ClassObj, TextUserNotes) VALUES (
  30,
  'VERSION 1.0 CLASS
BEGIN
  MultiUse = -1  ''True
  Persistable = 0  ''NotPersistable
  DataBindingBehavior = 0  ''vbNone
  DataSourceBehavior  = 0  ''vbNone
  MTSTransactionMode  = 0  ''NotAnMTSObject
END
Attribute VB_Name = "CStopwatch"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = False
Attribute VB_Exposed = False
',
  'Option Explicit

'' Measures elapsed time in milliseconds with the system tick count.

Private Declare Function GetTickCount Lib "kernel32" () As Long

Private m_lngStart As Long
Private m_lngElapsed As Long
Private m_blnRunning As Boolean

Public Sub StartTimer()
    m_lngStart = GetTickCount
    m_blnRunning = True
End Sub

Public Sub StopTimer()
    If m_blnRunning Then
        m_lngElapsed = m_lngElapsed + (GetTickCount - m_lngStart)
        m_blnRunning = False
    End If
End Sub

Public Sub Reset()
    m_lngElapsed = 0
    m_blnRunning = False
End Sub

Public Property Get Milliseconds() As Long
    If m_blnRunning Then
        Milliseconds = m_lngElapsed + (GetTickCount - m_lngStart)
    Else
        Milliseconds = m_lngElapsed
    End If
End Property
',
  'CStopwatch',
  'CLS',
  'Dim sw As New CStopwatch: sw.StartTimer ... sw.StopTimer: Debug.Print sw.Milliseconds');

-- CItems
INSERT INTO List (Id, TitleObj, TextObj, NameObj, ClassObj, TextUserNotes) VALUES (
  31,
  'VERSION 1.0 CLASS
BEGIN
  MultiUse = -1  ''True
  Persistable = 0  ''NotPersistable
  DataBindingBehavior = 0  ''vbNone
  DataSourceBehavior  = 0  ''vbNone
  MTSTransactionMode  = 0  ''NotAnMTSObject
END
Attribute VB_Name = "CItems"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = False
Attribute VB_Exposed = False
',
  'Option Explicit

'' A typed collection: replace Object with your item class.

Private m_colItems As Collection

Private Sub Class_Initialize()
    Set m_colItems = New Collection
End Sub

Private Sub Class_Terminate()
    Set m_colItems = Nothing
End Sub

Public Sub Add(ByVal Item As Object, Optional ByVal Key As String)
    If Len(Key) = 0 Then m_colItems.Add Item Else m_colItems.Add Item, Key
End Sub

Public Property Get Item(ByVal Index As Variant) As Object
Attribute Item.VB_UserMemId = 0
    Set Item = m_colItems(Index)
End Property

Public Property Get Count() As Long
    Count = m_colItems.Count
End Property

Public Sub Remove(ByVal Index As Variant)
    m_colItems.Remove Index
End Sub

Public Sub Clear()
    Set m_colItems = New Collection
End Sub

Public Function NewEnum() As IUnknown
Attribute NewEnum.VB_UserMemId = -4
Attribute NewEnum.VB_MemberFlags = "40"
    Set NewEnum = m_colItems.[_NewEnum]
End Function
',
  'CItems',
  'CLS',
  'Item is the default member and NewEnum lets For Each walk the items.');

-- Pause without freezing the form
INSERT INTO List (Id, Text, TextUserNotes) VALUES (
  33,
  'Private Declare Sub Sleep Lib "kernel32" (ByVal dwMilliseconds As Long)

Public Sub Pause(ByVal Seconds As Single)
    Dim sngEnd As Single
    sngEnd = Timer + Seconds
    Do While Timer < sngEnd
        DoEvents
        Sleep 10
    Loop
End Sub
',
  'Timer restarts at midnight: for waits across midnight use GetTickCount.');

-- Open a document or web page with its program
INSERT INTO List (Id, Text) VALUES (
  34,
  'Private Declare Function ShellExecute Lib "shell32.dll" Alias "ShellExecuteA" _
    (ByVal hWnd As Long, ByVal lpOperation As String, ByVal lpFile As String, _
     ByVal lpParameters As String, ByVal lpDirectory As String, ByVal nShowCmd As Long) As Long
Private Const SW_SHOWNORMAL As Long = 1

Public Function OpenDocument(ByVal hWndOwner As Long, ByVal Target As String) As Boolean
    '' A result above 32 means success.
    OpenDocument = (ShellExecute(hWndOwner, "open", Target, vbNullString, vbNullString, SW_SHOWNORMAL) > 32)
End Function
');

-- The user name and the computer name
INSERT INTO List (Id, Text, TextUserNotes) VALUES (
  35,
  'Private Declare Function GetUserName Lib "advapi32.dll" Alias "GetUserNameA" _
    (ByVal lpBuffer As String, nSize As Long) As Long
Private Declare Function GetComputerName Lib "kernel32" Alias "GetComputerNameA" _
    (ByVal lpBuffer As String, nSize As Long) As Long

Public Function CurrentUserName() As String
    Dim strBuffer As String, lngSize As Long
    lngSize = 256
    strBuffer = String$(lngSize, vbNullChar)
    If GetUserName(strBuffer, lngSize) <> 0 Then CurrentUserName = Left$(strBuffer, lngSize - 1)
End Function

Public Function CurrentComputerName() As String
    Dim strBuffer As String, lngSize As Long
    lngSize = 256
    strBuffer = String$(lngSize, vbNullChar)
    If GetComputerName(strBuffer, lngSize) <> 0 Then CurrentComputerName = Left$(strBuffer, lngSize)
End Function
',
  'GetUserName counts the closing null in nSize, GetComputerName does not.');

-- VB code uses CR LF line breaks.
UPDATE List SET
  Text = replace(Text, char(10), char(13, 10)),
  TitleObj = replace(TitleObj, char(10), char(13, 10)),
  TextObj = replace(TextObj, char(10), char(13, 10)),
  TextUserNotes = replace(TextUserNotes, char(10), char(13, 10));
