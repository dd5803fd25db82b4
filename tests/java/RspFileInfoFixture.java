// Stands in for the wizard's response-file-info object in the tests of the
// Java value source: both getProperty forms, answering from a table and
// recording every call.
import java.util.HashMap;
import java.util.Map;

public class RspFileInfoFixture {
  private final Map<String, String> values = new HashMap<>();
  private final StringBuilder calls = new StringBuilder();

  public void put(String key, String value) {
    values.put(key, value);
  }

  // The keyword "THROWS" makes either form throw.
  public String getProperty(String keyword) {
    calls.append("(").append(keyword).append(")");
    if (keyword.equals("THROWS")) throw new IllegalStateException("refused");
    return values.get(keyword);
  }

  public String getProperty(String prefix, String keyword) {
    calls.append("(").append(prefix).append("|").append(keyword).append(")");
    if (keyword.equals("THROWS")) throw new IllegalStateException("refused");
    return values.get(prefix + "." + keyword);
  }

  // The calls since the last time, each in brackets, the prefix first.
  public String takeCalls() {
    String taken = calls.toString();
    calls.setLength(0);
    return taken;
  }
}
