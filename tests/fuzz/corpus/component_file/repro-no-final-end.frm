VERSION 5.00
Begin VB.Form frmX 
   Caption = "x"
   Begin VB.Label l 
   End
Attribute VB_Name = "frmX"
Option Explicit
Private Sub Form_Load()
   x = 1
End Sub
