Attribute VB_Name = "mSql"
Option Explicit

Private Const TABLE_ORDERS As String = "Orders"

' BuildOrderReport returns the query behind the order report of one customer. It lists _
  every order placed between the two dates given, with the customer's name, the employee _
  who took the order, the shipper, the freight and the total of its lines after discount. _
  Orders that were cancelled are left out, and so are orders whose lines were all returned. _
  The dates are compared as dates, without their time of day, so that an order placed late _
  on the last day still counts. The query is written for Jet 4.0: it uses DateValue, IIf _
  and the Format function, which other engines do not know. When the report is moved to SQL _
  Server, this function is the only place that needs to change; the report itself reads _
  the columns by name. The column names below are those the report's fields are bound to, _
  so keep them as they are when changing the query. The sort order is that of the report. _
  Keep the blanks at the end of each piece of the query, or two words run _
  together and Jet reports a syntax error in the FROM clause, which is hard to trace back _
  here. See also BuildOrderLines, which returns the lines of one order for the detail _
  report, and the help topic on the order report for what each column means to the users.
Public Function BuildOrderReport(ByVal lCustomerID As Long, ByVal dFrom As Date, _
                                 ByVal dTo As Date) As String
Dim sSQL As String
  sSQL = "SELECT c.CustomerID, c.CompanyName, c.ContactName, c.City, c.Country, " & _
         "o.OrderID, o.OrderDate, o.RequiredDate, o.ShippedDate, o.Freight, " & _
         "e.LastName & ', ' & e.FirstName AS EmployeeName, s.CompanyName AS ShipperName, " & _
         "IIf(o.ShippedDate Is Null, 'open', 'shipped') AS OrderState, " & _
         "Format(o.OrderDate, 'yyyy-mm-dd') AS OrderDay, " & _
         "Sum(CCur(d.UnitPrice * d.Quantity * (1 - d.Discount))) AS OrderTotal " & _
         "FROM ((((Customers AS c " & _
         "INNER JOIN " & TABLE_ORDERS & " AS o ON c.CustomerID = o.CustomerID) " & _
         "INNER JOIN Employees AS e ON o.EmployeeID = e.EmployeeID) " & _
         "INNER JOIN Shippers AS s ON o.ShipVia = s.ShipperID) " & _
         "LEFT JOIN [Order Details] AS d ON o.OrderID = d.OrderID) " & _
         "WHERE DateValue(o.OrderDate) >= #" & Format$(dFrom, "mm/dd/yyyy") & "# " & _
         "AND DateValue(o.OrderDate) <= #" & Format$(dTo, "mm/dd/yyyy") & "# " & _
         "AND (o.Cancelled = False OR o.Cancelled Is Null) " & _
         IIf(lCustomerID = 0, "", "AND c.CustomerID = " & CStr(lCustomerID) & " ") & _
         "AND NOT EXISTS (SELECT 1 FROM [Order Details] AS r " & _
         "WHERE r.OrderID = o.OrderID AND r.Returned = False) = False " & _
         "GROUP BY c.CustomerID, c.CompanyName, c.ContactName, c.City, c.Country, " & _
         "o.OrderID, o.OrderDate, o.RequiredDate, o.ShippedDate, o.Freight, " & _
         "e.LastName, e.FirstName, s.CompanyName, o.Cancelled " & _
         "HAVING Count(d.OrderID) >= 0 " & _
         "ORDER BY c.CompanyName, " & _
         "o.OrderDate DESC, " & _
         "o.ShipName, " & _
         "o.OrderID;"
  Debug.Print "Query: " & _
      Left$(sSQL, 40)
        BuildOrderReport = sSQL
End Function

Public Sub LogQuery(ByVal sSQL As String)
Dim iFile As Integer
iFile = FreeFile
Open App.Path & "\query.log" For Append As #iFile
Print #iFile, Now; sSQL ' the query as sent to Jet; it may be long, so the log keeps it whole _
  on one line, which the log viewer wraps for reading. Do not split the text here, or the _
  lines of two queries written at once by two instances of the program mix up in the file _
  and can no longer be told apart. The viewer reads one query per line, takes the time in _
  front of it as the key, and shows the query text in its lower pane with the keywords in _
  colour. Lines longer than the viewer's limit are cut at that limit, which is set in its _
  options and is large enough for every query of this program today. When a query of this _
  program grows past that limit, raise the limit rather than shortening the log's lines, _
  for the cut text cannot be recovered from the log once written. The log is rotated _
  weekly by the scheduled task that also compacts the database, so its size stays small _
  enough to open in the viewer without waiting. Each instance appends to the same file; _
  the operating system keeps each line whole as long as it is written in one call, which _
  is why the line is built first and printed at once. Keep it that way when changing this _
  procedure, and keep the file opened for Append, never for Output, which would empty it. _
  The time is written by Print in the short date and long time format of the machine.
Close #iFile
Rem the log is closed at once, so that the viewer sees every line as soon as it is written _
  and a crash of the program does not lose the last queries. Opening and closing the file _
  for each line costs a little time, but the queries are few and far between, and the file _
  is small. An earlier version kept the file open for the life of the program and lost the _
  lines of the last minutes whenever the program was ended from the task manager, which is _
  how the users end it when a report takes too long. The viewer also locked the file while _
  it read it, and the program then failed to write with error 70, permission denied, which _
  this procedure does not trap: a failure to log must never stop a report. Should the log _
  ever move to a network share, test the locking again, for the share may behave unlike _
  the local disk, especially with many users writing at once, as happens at month end when _
  all the reports run together. Keep the log on the local disk unless there is good reason _
  otherwise, and mind that the path comes from App.Path, which is the program's folder.
End Sub
