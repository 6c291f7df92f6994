VERSION 5.00
Begin VB.Form frmMain 
   Caption         =   "Example"
   ClientHeight    =   4215
   ClientLeft      =   165
   ClientTop       =   855
   ClientWidth     =   6480
   Icon            =   "frmMain.frx":0000
   LinkTopic       =   "Form1"
   ScaleHeight     =   4215
   ScaleWidth      =   6480
   StartUpPosition =   3  'Windows Default
   Begin VB.Frame fraOptions 
      Caption         =   "Options"
      Height          =   1815
      Left            =   120
      TabIndex        =   3
      Top             =   120
      Width           =   2895
      Begin VB.OptionButton optSize 
         Caption         =   "Large"
         Height          =   255
         Index           =   2
         Left            =   240
         TabIndex        =   6
         Top             =   1080
         Width           =   2415
      End
      Begin VB.OptionButton optSize 
         Caption         =   "Medium"
         Height          =   255
         Index           =   1
         Left            =   240
         TabIndex        =   5
         Top             =   720
         Value           =   -1  'True
         Width           =   2415
      End
      Begin VB.OptionButton optSize 
         Caption         =   "Small"
         Height          =   255
         Index           =   0
         Left            =   240
         TabIndex        =   4
         Top             =   360
         Width           =   2415
      End
   End
   Begin VB.TextBox txtName 
      BeginProperty Font 
         Name            =   "Tahoma"
         Size            =   8.25
         Charset         =   0
         Weight          =   400
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   315
      Left            =   3240
      TabIndex        =   0
      Text            =   "Café"
      Top             =   240
      Width           =   3015
   End
   Begin VB.CommandButton cmdAdd 
      Caption         =   "&Add"
      Default         =   -1  'True
      Height          =   375
      Left            =   3240
      TabIndex        =   1
      Top             =   720
      Width           =   1455
   End
   Begin VB.ListBox lstItems 
      Height          =   1815
      Left            =   120
      TabIndex        =   2
      Top             =   2160
      Width           =   6135
   End
   Begin VB.Menu mnuFile 
      Caption         =   "&File"
      Begin VB.Menu mnuFileAbout 
         Caption         =   "&About..."
      End
      Begin VB.Menu mnuFileSep 
         Caption         =   "-"
      End
      Begin VB.Menu mnuFileExit 
         Caption         =   "E&xit"
      End
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private WithEvents mItems As CItems
Attribute mItems.VB_VarHelpID = -1
Private mSize As Long

' Adds the text of the box as a new item.
Private Sub cmdAdd_Click()
    If Len(Trim$(txtName.Text)) = 0 Then Exit Sub
    mItems.Add txtName.Text, mSize
    txtName.Text = ""
End Sub

Private Sub Form_Load()
    Set mItems = New CItems
    mSize = 1
    Me.Caption = App.Title & " " & App.Major & "." & App.Minor
End Sub

Private Sub mItems_Changed(ByVal Count As Long)
    Dim i As Long
    lstItems.Clear
    For i = 1 To Count
        lstItems.AddItem mItems(i).Text
    Next
End Sub

Private Sub mnuFileAbout_Click()
    frmAbout.Show vbModal, Me
End Sub

Private Sub mnuFileExit_Click()
    Unload Me
End Sub

Private Sub optSize_Click(Index As Integer)
    mSize = Index
End Sub
