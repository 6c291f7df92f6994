VERSION 5.00
Begin VB.Form frmPOS 
   Caption         =   "Payments"
   ClientHeight    =   4200
   ClientWidth     =   6000
   Begin VB.CommandButton Delete 
      Caption         =   "Delete"
      Height          =   375
      Left            =   4560
      TabIndex        =   5
      Top             =   3600
      Width           =   1215
   End
   Begin VB.TextBox Text3 
      Height          =   375
      Index           =   1
      Left            =   1560
      TabIndex        =   1
      Top             =   600
      Width           =   2535
   End
   Begin VB.TextBox Text3 
      Height          =   375
      Index           =   0
      Left            =   1560
      TabIndex        =   0
      Top             =   120
      Width           =   2535
   End
   Begin VB.Label Label1 
      Caption         =   "Total:"
      Height          =   255
      Left            =   120
      TabIndex        =   6
      Top             =   3600
      Width           =   3255
   End
End
Attribute VB_Name = "frmPOS"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit
Dim payrs As ADODB.Recordset
Dim cn As ADODB.Connection

Private Sub Delete_Click()
    If MsgBox("Delete this payment?", vbYesNo) = vbNo Then Exit Sub
    payrs.Delete
    payrs.MoveNext
    If payrs.EOF Then payrs.MoveLast
    Delete.Enabled = Not payrs.EOF
    Call ShowRow
End Sub

Private Sub Form_Load()
    Set cn = New ADODB.Connection
    cn.Open "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" & App.Path & "\pos.mdb"
    Set payrs = New ADODB.Recordset
    payrs.Open "SELECT * FROM Payments", cn, adOpenKeyset, adLockOptimistic
    Me.Delete.Caption = "&Delete"
    Call ShowRow
End Sub

Private Sub ShowRow()
    Dim i As Integer
    For i = 0 To 1
        Text3(i).Text = payrs.Fields(i).Value & ""
    Next
    Label1.Caption = "Total: " & payrs!Total
    With payrs
        If .RecordCount = 0 Then Delete.Enabled = False
        If .EditMode = adEditAdd Then .Delete adAffectCurrent
    End With
End Sub

Private Sub txtAmount_Change(Index As Integer)
    Delete.Enabled = (Len(Text3(Index).Text) > 0)
    If Index = 1 Then Text3(1).Text = Format$(Text3(1).Text, "0.00")
End Sub
