VERSION 5.00
Begin VB.Form frmOrders 
   Caption         =   "Orders"
   ClientHeight    =   2400
   ClientWidth     =   4800
   Begin VB.TextBox txtName 
      Height          =   285
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   3000
   End
   Begin VB.Label lblInfo 
      Height          =   255
      Left            =   120
      TabIndex        =   1
      Top             =   600
      Width           =   3000
   End
End
Attribute VB_Name = "frmOrders"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private Sub cmdSave_Click()
    With Me
        .txtName.Text = Trim$(.txtName.Text)
        WithdrawAll Me
        .txtName.SetFocus
    End With
    With frmCustomer
        .txtName.Text = Me.txtName.Text
        EndWith txtName
        .txtName.Locked = True
    End With
    Call SaveOrder(txtName.Text, _
                   Me.txtName.Tag, _
                   frmCustomer. _
                   txtName.Tag)
    MsgBox "Saved txtName " & txtName.Text ' the name box
    lblInfo.Caption = "txtName.Text is the customer's name"
End Sub

Private Sub txtName_Validate(Cancel As Boolean)
    If Len(txtName.Text) = 0 Then
        Cancel = True
    End If
End Sub

Private Sub WithdrawAll(ByVal f As Form)
End Sub

Private Sub EndWith(ByVal c As Control)
End Sub
