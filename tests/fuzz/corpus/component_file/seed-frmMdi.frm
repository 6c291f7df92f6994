VERSION 5.00
Begin VB.MDIForm frmMdi 
   BackColor       =   &H8000000C&
   Caption         =   "App"
   ClientHeight    =   5460
   ClientLeft      =   165
   ClientTop       =   855
   ClientWidth     =   8235
   LinkTopic       =   "MDIForm1"
   StartUpPosition =   3  'Windows Default
   Begin VB.PictureBox picStatus 
      Align           =   2  'Align Bottom
      Height          =   375
      Left            =   0
      ScaleHeight     =   315
      ScaleWidth      =   8175
      TabIndex        =   0
      Top             =   5085
      Width           =   8235
      Begin VB.Label lblStatus 
         Caption         =   "Ready"
         Height          =   255
         Left            =   60
         TabIndex        =   1
         Top             =   30
         Width           =   4095
      End
   End
   Begin VB.Menu mnuWindow 
      Caption         =   "&Window"
      WindowList      =   -1  'True
   End
End
Attribute VB_Name = "frmMdi"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private Sub MDIForm_Load()
    frmEdit.Show
End Sub
