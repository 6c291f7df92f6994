VERSION 5.00
Begin VB.UserControl ucBox 
   ClientHeight    =   600
   ClientWidth     =   2400
   ScaleHeight     =   600
   ScaleWidth      =   2400
   Begin VB.TextBox txtValue 
      Height          =   285
      Left            =   0
      TabIndex        =   0
      Top             =   0
      Width           =   2400
   End
End
Attribute VB_Name = "ucBox"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = False
Attribute VB_Exposed = False
Option Explicit
Public Event Changed()

Private Sub UserControl_Resize()
    txtInner.Move 0, 0, UserControl.ScaleWidth, UserControl.ScaleHeight
    With UserControl
        .txtInner.Width = .ScaleWidth
    End With
End Sub

Public Property Get Text() As String
    Text = UserControl.txtInner.Text
End Property

Private Sub txtInner_Change()
    RaiseEvent Changed
End Sub
