VERSION 5.00
Begin VB.Form frmX 
   Caption = "x"
End
End
Attribute VB_Name = "frmX"
