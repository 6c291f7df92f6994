VERSION 5.00
Begin VB.Form frmSeek 
   Caption         =   "Log"
   ClientHeight    =   2400
   ClientWidth     =   4800
   Begin VB.CheckBox seek 
      Caption         =   "Append to the log"
      Height          =   255
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   2535
   End
   Begin VB.CommandButton Close 
      Caption         =   "Close"
      Height          =   375
      Left            =   3360
      TabIndex        =   2
      Top             =   1800
      Width           =   1215
   End
   Begin VB.CommandButton Print 
      Caption         =   "Print"
      Height          =   375
      Left            =   2040
      TabIndex        =   1
      Top             =   1800
      Width           =   1215
   End
   Begin VB.Label Date 
      Height          =   255
      Left            =   120
      TabIndex        =   3
      Top             =   600
      Width           =   2535
   End
End
Attribute VB_Name = "frmSeek"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private Sub cmdClose_Click()
    Close #1
    Unload Me
End Sub

Private Sub Form_Load()
    If seek.Value = 1 Then
        Open App.Path & "\log.txt" For Append As #1
        Print #1, "Started " & Date
        Seek #1, LOF(1) + 1
    End If
seek.Enabled = False
    Date.Caption = Format$(Date, "dd mmm yyyy")
    cmdClose.Caption = "&Close"
End Sub

Private Sub Print_Click()
    Me.Print "Printed " & Now
    If seek.Value = vbChecked Then Print #1, "Printed"
    With seek
        .Value = vbUnchecked
    End With
    Print.Enabled = False
End Sub

Private Sub seek_Click()
    Print.Enabled = (seek.Value = 1)
    ' seek shows whether the log grows
End Sub
