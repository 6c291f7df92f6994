VERSION 5.00
Begin VB.UserControl ucBox 
   ClientHeight    =   1200
   ClientLeft      =   0
   ClientTop       =   0
   ClientWidth     =   2400
   PropertyPages   =   "ucBox.ctx":0000
   ScaleHeight     =   1200
   ScaleWidth      =   2400
   ToolboxBitmap   =   "ucBox.ctx":0014
   Begin VB.Label lblCaption 
      Caption         =   "Box"
      Height          =   255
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

Public Property Get Caption() As String
Attribute Caption.VB_UserMemId = -518
    Caption = lblCaption.Caption
End Property

Public Property Let Caption(ByVal Value As String)
    lblCaption.Caption = Value
    PropertyChanged "Caption"
End Property
