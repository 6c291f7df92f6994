VERSION 5.00
Object = "{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0"; "MSCOMCTL.OCX"
Begin VB.Form frmEdit 
   Caption         =   "Edit"
   ClientHeight    =   4470
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   6870
   LinkTopic       =   "Form1"
   MDIChild        =   -1  'True
   ScaleHeight     =   4470
   ScaleWidth      =   6870
   Begin MSComctlLib.ListView lvwItems 
      Height          =   2055
      Left            =   120
      TabIndex        =   3
      Top             =   2280
      Width           =   6615
      _ExtentX        =   11668
      _ExtentY        =   3625
      View            =   3
      LabelWrap       =   -1  'True
      HideSelection   =   -1  'True
      _Version        =   393217
      ForeColor       =   -2147483640
      BackColor       =   -2147483643
      BorderStyle     =   1
      Appearance      =   1
      NumItems        =   2
      BeginProperty ColumnHeader(1) {BDD1F052-858B-11D1-B16A-00C0F0283628} 
         Text            =   "Name"
         Object.Width           =   2540
      EndProperty
      BeginProperty ColumnHeader(2) {BDD1F052-858B-11D1-B16A-00C0F0283628} 
         SubItemIndex    =   1
         Text            =   "Value"
         Object.Width           =   2540
      EndProperty
   End
   Begin VB.PictureBox picTools 
      Height          =   2055
      Left            =   120
      Picture         =   "frmEdit.frx":0000
      ScaleHeight     =   1995
      ScaleWidth      =   6555
      TabIndex        =   0
      Top             =   120
      Width           =   6615
      Begin VB.Frame fraFlags 
         Caption         =   "Flags"
         Height          =   1695
         Left            =   120
         TabIndex        =   1
         Top             =   120
         Width           =   3015
         Begin VB.CheckBox chkFlag 
            Caption         =   "Third"
            Height          =   255
            Index           =   2
            Left            =   120
            TabIndex        =   5
            Top             =   1080
            Width           =   2655
         End
         Begin VB.CheckBox chkFlag 
            Caption         =   "Second"
            Height          =   255
            Index           =   1
            Left            =   120
            TabIndex        =   4
            Top             =   720
            Width           =   2655
         End
         Begin VB.CheckBox chkFlag 
            Caption         =   "First"
            Height          =   255
            Index           =   0
            Left            =   120
            TabIndex        =   2
            Top             =   360
            Value           =   1  'Checked
            Width           =   2655
         End
      End
      Begin VB.TextBox txtNote 
         Height          =   1215
         Left            =   3240
         MultiLine       =   -1  'True
         TabIndex        =   6
         Text            =   "frmEdit.frx":0010
         Top             =   120
         Width           =   3135
      End
   End
End
Attribute VB_Name = "frmEdit"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private Sub chkFlag_Click(Index As Integer)
    txtNote.Text = "Flag " & Index
End Sub
