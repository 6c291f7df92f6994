VERSION 5.00
Begin VB.Form frmCalc 
   BorderStyle     =   1  'Fixed Single
   Caption         =   "Calculator"
   ClientHeight    =   3600
   ClientLeft      =   45
   ClientTop       =   330
   ClientWidth     =   3240
   LinkTopic       =   "Form1"
   MaxButton       =   0   'False
   ScaleHeight     =   3600
   ScaleWidth      =   3240
   StartUpPosition =   3  'Windows Default
   Begin VB.CommandButton Command3 
      Caption         =   "="
      Height          =   495
      Left            =   2400
      TabIndex        =   3
      Top             =   840
      Width           =   615
   End
   Begin VB.CommandButton Command2 
      Caption         =   "+"
      Height          =   495
      Left            =   1680
      TabIndex        =   2
      Top             =   840
      Width           =   615
   End
   Begin VB.CommandButton Command1 
      Caption         =   "1"
      Height          =   495
      Left            =   240
      TabIndex        =   1
      Top             =   840
      Width           =   615
   End
   Begin VB.TextBox Text1 
      Alignment       =   1  'Right Justify
      Height          =   495
      Left            =   240
      TabIndex        =   0
      Text            =   "0"
      Top             =   120
      Width           =   2775
   End
End
Attribute VB_Name = "frmCalc"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Dim first As Double
Dim op As String

Private Sub Command1_Click()
If txtDisplay.Text = "0" Then
txtDisplay.Text = "1"
Else
txtDisplay.Text = txtDisplay.Text & "1"
End If
End Sub

Private Sub Command2_Click()
first = Val(Text1.Text)
op = "+"
txtDisplay.Text = ""
txtDisplay.SetFocus
End Sub

Private Sub Command3_Click()
Select Case op
Case "+"
txtDisplay = first + Val(Text1)
Case "-"
txtDisplay = first - Val(Text1)
End Select
op = ""
End Sub

Private Sub Form_Load()
txtDisplay.Text = "0"
Me.Caption = "Calc - " & txtDisplay.Text
End Sub

Private Sub txtDisplay_KeyPress(KeyAscii As Integer)
'only digits in txtDisplay
If KeyAscii < 48 Or KeyAscii > 57 Then KeyAscii = 0
End Sub
