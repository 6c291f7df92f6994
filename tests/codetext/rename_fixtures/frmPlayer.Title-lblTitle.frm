VERSION 5.00
Object = "{F9043C88-F6F2-101A-A3C9-08002B2F49FB}#1.2#0"; "comdlg32.ocx"
Begin VB.Form frmPlayer 
   Caption         =   "Player"
   ClientHeight    =   2400
   ClientWidth     =   4800
   Begin MSComDlg.CommonDialog c1 
      Left            =   4200
      Top             =   1800
      _ExtentX        =   847
      _ExtentY        =   847
      _Version        =   393216
   End
   Begin VB.TextBox Tag 
      Height          =   285
      Left            =   120
      TabIndex        =   4
      Top             =   1560
      Width           =   3000
   End
   Begin VB.CommandButton Command1 
      Caption         =   "Stop"
      Height          =   375
      Left            =   3360
      TabIndex        =   3
      Top             =   960
      Width           =   1215
   End
   Begin VB.CommandButton cmdPlay 
      Caption         =   "Play"
      Height          =   375
      Left            =   3360
      TabIndex        =   2
      Top             =   480
      Width           =   1215
   End
   Begin VB.TextBox filename 
      Height          =   285
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   3000
   End
   Begin VB.Label Title 
      Height          =   255
      Left            =   120
      TabIndex        =   1
      Top             =   600
      Width           =   3000
   End
End
Attribute VB_Name = "frmPlayer"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit
Private song As CSong
Private rs As ADODB.Recordset

Private Sub cmdOpen_Click()
    On Error GoTo Cancelled
    With c1
        .CancelError = True
        .Filter = "MP3 files (*.mp3)|*.mp3"
        .filename = ""
        .ShowOpen
        filename.Text = .filename
        Set song = LoadSong(.filename)
    End With
    lblTitle.Caption = song.Title
    Tag.Text = rs.Tag & ""
    rs.Tag = Tag.Text
    Exit Sub
Cancelled:
    filename.Text = ""
End Sub

Private Sub filename_Change()
    cmdPlay.Enabled = Len(filename.Text) > 0
    Me.lblTitle.Caption = "" ' the lblTitle shows the song's title
End Sub

Private Sub cmdPlay_Click()
    With Form2
        .Command1.Enabled = False
        .Caption = song.Title
        .Show
    End With
    With Me
        .Command1.Enabled = True
    End With
    Form2.Command1.Value = True
    Form2.Command1_Click
End Sub

Private Sub Command1_Click()
    song.StopPlaying
End Sub
