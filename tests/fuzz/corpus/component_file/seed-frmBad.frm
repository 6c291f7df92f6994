VERSION 5.00
Begin VB.Form frmBad 
   Caption         =   "Bad"
   Begin VB.CommandButton cmdGo 
      Caption         =   "Go"
   End
Attribute VB_Name = "frmBad"
